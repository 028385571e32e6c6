#include "pkg_core/src/mixins/qv_tracer_mixin.h"

void QVTracerMixin::trace(const Logger& logger, const char* callerSignature, const std::optional<QString>& message) {
    // Checked first so nothing is computed when INFO is not published.
    if (!logger.isLoggable(LogLevel::INFO)) return;
    QString text = contextOfApp(QString::fromUtf8(callerSignature));
    if (message) text += QLatin1Char('(') + *message + QLatin1Char(')');
    logger.info(text);
}

QString QVTracerMixin::contextOfApp(const QString& signature) {
    // The qualified name runs from the last blank before the parameter list to
    // that list; blanks and parentheses inside template arguments do not count.
    int depth = 0;
    qsizetype begin = 0, end = signature.size();
    for (qsizetype i = 0; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (c == QLatin1Char('<')) ++depth;
        else if (c == QLatin1Char('>')) --depth;
        else if (depth == 0 && c == QLatin1Char(' ')) begin = i + 1;
        else if (depth == 0 && c == QLatin1Char('(')) {
            end = i;
            break;
        }
    }
    // Split at "::" outside template arguments; the last two pieces are class and method.
    const QString qualified = signature.mid(begin, end - begin);
    QStringList parts;
    qsizetype from = 0;
    depth = 0;
    for (qsizetype i = 0; i + 1 < qualified.size(); ++i) {
        const QChar c = qualified.at(i);
        if (c == QLatin1Char('<')) ++depth;
        else if (c == QLatin1Char('>')) --depth;
        else if (depth == 0 && c == QLatin1Char(':') && qualified.at(i + 1) == QLatin1Char(':')) {
            parts << qualified.mid(from, i - from);
            from = ++i + 1;
        }
    }
    parts << qualified.mid(from);
    return parts.size() >= 2 ? parts[parts.size() - 2] + QLatin1Char('.') + parts.last() : parts.last();
}
