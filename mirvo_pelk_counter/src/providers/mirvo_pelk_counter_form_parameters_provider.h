#pragma once
// The counting program's form state: the report file (from the base) and the
// three lists of input files. It adds nothing to the form-state file.

#include "pkg_simple_runner/src/providers/form_parameters_provider.h"

#include <QStringList>

class MirvoPelkCounterFormParametersProvider : public FormParametersProvider {
public:
    const QStringList& tsvFiles() const { return m_tsvFiles; }
    const QStringList& impoFiles() const { return m_impoFiles; }
    const QStringList& offsetFiles() const { return m_offsetFiles; }
    void setTsvFiles(QStringList files) { m_tsvFiles = std::move(files); }
    void setImpoFiles(QStringList files) { m_impoFiles = std::move(files); }
    void setOffsetFiles(QStringList files) { m_offsetFiles = std::move(files); }

    // Valid when the report file is set; the lists are not looked at. The
    // answer goes into the MyFormIsValidProvider above context.
    bool doValidate(QWidget* context) override;

private:
    QStringList m_tsvFiles;
    QStringList m_impoFiles;
    QStringList m_offsetFiles;
};
