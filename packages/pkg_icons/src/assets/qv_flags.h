#pragma once

#include <QString>

// The SVG resource of a country's flag by its two-letter ISO code ("NL"), or
// "" when the program does not ship it (only NL and US).
QString qvFlagResource(const QString& isoCode);
