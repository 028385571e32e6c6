#include "pkg_core/src/mixins/qv_formatters_mixin.h"

#include <QDateTime>

QString QVFormattersMixin::formatTimestamp(qint64 ms) {
    if (ms < 1) return QStringLiteral("--");
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
