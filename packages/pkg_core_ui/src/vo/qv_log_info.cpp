/*
 * Builds log records with a fresh UUID and the current formatted time. It also makes the copy the
 * log keeps, restamped with a given time and with its control characters escaped.
 */
#include "pkg_core_ui/src/vo/qv_log_info.h"

#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/factories/qv_uuid_factory.h"

#include <QDateTime>

QVLogInfo::QVLogInfo(QString text, bool bold, ErrorSeverity severity)
    : m_id(QVUuidFactory::instance().newUuid()),
      m_time(formatTimestamp(QDateTime::currentMSecsSinceEpoch())),
      m_text(std::move(text)),
      m_severity(severity),
      m_bold(bold) {}

QVLogInfo QVLogInfo::entered(const QString& time) const {
    QVLogInfo copy(*this);
    copy.m_time = time;
    copy.m_text = StringExtension::escapeControlCharacters(m_text);
    return copy;
}
