#pragma once
// Base of a program's form state. A program derives from it, adds its inputs
// and decides in doValidate whether the form is complete.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

class QWidget;

class FormParametersProvider : public QVChangeNotifier {
public:
    FormParametersProvider();

    // A random version-4 UUID, fixed for the object's life; queue items are
    // matched to their form state by it.
    const QString& id() const { return m_id; }

    // The job's report file; the form-state and log files are named after it.
    const std::optional<QString>& file() const { return m_file; }
    void setFile(std::optional<QString> file);

    // {"file": the resolved path or null}; a subclass appends its entries.
    virtual nlohmann::ordered_json toJson() const;

    // Writes toJson() beside the report as the report's name with extension
    // "gui", when file is set and the map has more than the "file" entry.
    // Throws FileSystemException when it cannot be written.
    void doWriteToGuiJson() const;

    // Answers whether the form is complete and writes the answer into
    // MyFormIsValidProvider.
    virtual bool doValidate(QWidget* context) = 0;

    // The file's text: two-blank indent, the user name as a whole path
    // component replaced by "<username>" (nothing replaced when unknown).
    static QString guiJsonText(const nlohmann::ordered_json& map, const std::optional<QString>& username);

private:
    QString m_id;
    std::optional<QString> m_file;
};
