#include "pkg_core/src/mixins/qv_formatters_mixin.h"

#include <QDateTime>

QString QVFormattersMixin::formatTimestamp(qint64 ms) {
    if (ms < 1) return QStringLiteral("--");
    // Turning a time into local time asks the C library for the zone each
    // time (a file check per call), which dominates a flood of log records.
    // The local date and time up to the second change only once a second
    // (zone offsets change on whole seconds), so that part is made once per
    // second and thread, and the milliseconds are appended.
    struct Cache {
        qint64 second = -1;
        QString prefix; // "yyyy-MM-dd HH:mm:ss."
    };
    thread_local Cache cache;
    const qint64 second = ms / 1000;
    if (second != cache.second) {
        cache.prefix = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."));
        cache.second = second;
    }
    const int milli = int(ms % 1000);
    QString out;
    out.reserve(cache.prefix.size() + 3);
    out += cache.prefix;
    out += QLatin1Char(char('0' + milli / 100));
    out += QLatin1Char(char('0' + milli / 10 % 10));
    out += QLatin1Char(char('0' + milli % 10));
    return out;
}
