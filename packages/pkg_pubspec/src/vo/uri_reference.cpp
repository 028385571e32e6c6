/*
 * Parses text leniently with QUrl and keeps its fully encoded form; invalid text gives nothing.
 */
#include "pkg_pubspec/src/vo/uri_reference.h"

#include <QUrl>

std::optional<UriReference> UriReference::tryParse(const QString& text) {
    if (text.isEmpty()) return UriReference(QString());
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return std::nullopt;
    return UriReference(url.toString(QUrl::FullyEncoded));
}
