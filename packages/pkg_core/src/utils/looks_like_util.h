#pragma once

#include <QString>

bool looksLikeJsonObject(const QString& text);
bool looksLikeJsonArray(const QString& text);
bool isJsonParsable(const QString& text);
bool looksLikeJson(const QString& text);
bool looksLikeHexColor(const QString& text);
