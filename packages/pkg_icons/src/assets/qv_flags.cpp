/*
 * Returns the resource path of a flag for a two-letter code, lowercased ("NL" gives
 * ":/pkg_icons/flags/nl.svg"), or an empty string when the code has another length or no such
 * resource exists.
 */
#include "pkg_icons/src/assets/qv_flags.h"

#include <QFile>

QString qvFlagResource(const QString& isoCode) {
    const QString path = QStringLiteral(":/pkg_icons/flags/") + isoCode.toLower() + QStringLiteral(".svg");
    return isoCode.size() == 2 && QFile::exists(path) ? path : QString();
}
