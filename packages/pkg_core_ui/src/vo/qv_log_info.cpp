#include "pkg_core_ui/src/vo/qv_log_info.h"

#include "pkg_core/src/factories/qv_uuid_factory.h"

#include <QDateTime>

QVLogInfo::QVLogInfo(QString text, bool bold, ErrorSeverity severity)
    : m_id(QVUuidFactory::instance().newUuid()),
      m_time(formatTimestamp(QDateTime::currentMSecsSinceEpoch())),
      m_text(std::move(text)),
      m_severity(severity),
      m_bold(bold) {}
