#pragma once
// Shared regular expressions, each compiled once per thread on first use.

#include <QRegularExpression>

const QRegularExpression& reMultipleSpaces();
const QRegularExpression& reDouble();
const QRegularExpression& reEZ();
const QRegularExpression& reDZZB();
const QRegularExpression& reDZBL();
const QRegularExpression& reDZ();

namespace detail {
const QRegularExpression& hexColorRegexp();
}
