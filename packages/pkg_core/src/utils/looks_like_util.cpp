#include "pkg_core/src/utils/looks_like_util.h"

#include "pkg_core/src/constants/qv_regexes.h"

#include <nlohmann/json.hpp>

bool looksLikeJsonObject(const QString& text) {
    return text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'));
}

bool looksLikeJsonArray(const QString& text) {
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

bool isJsonParsable(const QString& text) {
    return !nlohmann::json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false).is_discarded();
}

bool looksLikeJson(const QString& text) {
    return (looksLikeJsonObject(text) || looksLikeJsonArray(text)) && isJsonParsable(text);
}

bool looksLikeHexColor(const QString& text) { return detail::hexColorRegexp().match(text).hasMatch(); }
