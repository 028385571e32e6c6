// The quantities counter: the runner shell with the program's form, job and texts.

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"
#include "pkg_state_management/src/microtask_application.h"

int main(int argc, char** argv) {
    MicrotaskApplication app(argc, argv);
    return simpleRunner(std::make_shared<MirvoPelkCounterFormParametersProvider>(), mirvoPelkCounterSettings());
}
