/*
 * Judges the counting form valid only when a report file is set, and stores that answer in
 * MyFormIsValidProvider too.
 */
#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"

#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_state_management/src/read_context.h"

bool MirvoPelkCounterFormParametersProvider::doValidate(QWidget* context) {
    const bool valid = file().has_value();
    ReadContext::read<MyFormIsValidProvider>(context)->setValid(valid);
    return valid;
}
