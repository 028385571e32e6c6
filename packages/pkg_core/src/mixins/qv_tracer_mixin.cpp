#include "pkg_core/src/mixins/qv_tracer_mixin.h"

void QVTracerMixin::trace(const Logger& logger, const char* callerSignature, const std::optional<QString>& message) {
    // Checked first so nothing is computed when INFO is not published.
    if (!logger.isLoggable(LogLevel::INFO)) return;
    QString text = contextOfApp(QString::fromUtf8(callerSignature));
    if (message) text += QLatin1Char('(') + *message + QLatin1Char(')');
    logger.info(text);
}

QString QVTracerMixin::contextOfApp(const QString& signature) {
    // Cut at the parameter list, skipping template arguments, then drop the return type.
    int depth = 0;
    qsizetype end = signature.size();
    for (qsizetype i = 0; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (c == QLatin1Char('<')) ++depth;
        else if (c == QLatin1Char('>')) --depth;
        else if (c == QLatin1Char('(') && depth == 0) {
            end = i;
            break;
        }
    }
    QString qualified = signature.left(end).trimmed();
    qualified = qualified.mid(qualified.lastIndexOf(QLatin1Char(' ')) + 1);
    const QStringList parts = qualified.split(QStringLiteral("::"));
    return parts.size() >= 2 ? parts[parts.size() - 2] + QLatin1Char('.') + parts.last() : qualified;
}
