#pragma once
// The counting program's form state: the report file (from the base), inside
// the production folder the user chose. The folder's lists are found when
// the job starts. It adds nothing to the form-state file.

#include "pkg_simple_runner/src/providers/form_parameters_provider.h"

class MirvoPelkCounterFormParametersProvider : public FormParametersProvider {
public:
    // Valid when the report file is set. The answer goes into the
    // MyFormIsValidProvider above context.
    bool doValidate(QWidget* context) override;
};
