#pragma once
// One line of a job's live log. Plain value: records made on the background
// worker are copied to the user-interface thread unchanged (time included).

#include "pkg_core/src/enums/error_severity.h"
#include "pkg_core/src/mixins/qv_formatters_mixin.h"

#include <QMetaType>
#include <QString>

class QVLogInfo : public QVFormattersMixin {
public:
    // An empty record (no id, no time), so records can travel in a QVariant
    // (a list model's data) and sit in containers that need one.
    QVLogInfo() : m_severity(ErrorSeverity::ok), m_bold(false) {}
    explicit QVLogInfo(QString text, bool bold = false, ErrorSeverity severity = ErrorSeverity::ok);

    const QString& id() const { return m_id; }
    const QString& time() const { return m_time; }
    const QString& text() const { return m_text; }
    ErrorSeverity severity() const { return m_severity; }
    bool bold() const { return m_bold; }

    // The record's line in the log file: time, two blanks, text.
    QString toString() const { return m_time + QStringLiteral("  ") + m_text; }

    // The record as the log keeps it: stamped with the given time text (when
    // it entered the log) and its text on one line, control characters
    // escaped, so no name or tool message can forge a line of the log file.
    QVLogInfo entered(const QString& time) const;

private:
    QString m_id;
    QString m_time;
    QString m_text;
    ErrorSeverity m_severity;
    bool m_bold;
};

Q_DECLARE_METATYPE(QVLogInfo)
