/*
 * Reads a print format key out of a file name.
 */
#include "mirvo_pelk_counter/src/process/filename_utils.h"

#include <QRegularExpression>

QString printFormatOf(const QString& fileName) {
    // [0-9], not \d: only ASCII digits make a format.
    thread_local const QRegularExpression format(QStringLiteral("([0-9]+)[xX]([0-9]+)"));
    const QRegularExpressionMatch m = format.match(fileName);
    if (!m.hasMatch()) return QStringLiteral("unknown");
    // For "Flyer_148X210.pdf" the key is "148x210": the x becomes lower case and the digits stay
    // as written.
    return m.captured(1) + QLatin1Char('x') + m.captured(2);
}
