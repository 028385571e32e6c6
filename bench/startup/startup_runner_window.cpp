// The program's own start-up (main.cpp) with the splash delay set to nothing,
// ending at the first paint of the runner page.

#include "first_paint.h"

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/pages/simple_runner_page.h"
#include "pkg_state_management/src/microtask_application.h"

int main(int argc, char** argv) {
    MicrotaskApplication app(argc, argv);
    exitAfterFirstPaint([](const QWidget* widget) {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (qobject_cast<const SimpleRunnerPage*>(w)) return true;
        return false;
    });
    SimpleRunnerSettings settings = mirvoPelkCounterSettings();
    settings.timers = [real = settings.timers](std::chrono::milliseconds delay, std::function<void()> callback) {
        return real(delay == SimpleRunnerApp::kSplashDelay ? std::chrono::milliseconds(0) : delay, std::move(callback));
    };
    return simpleRunner(std::make_shared<MirvoPelkCounterFormParametersProvider>(), std::move(settings));
}
