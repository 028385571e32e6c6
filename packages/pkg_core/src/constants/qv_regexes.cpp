#include "pkg_core/src/constants/qv_regexes.h"

namespace {
using RO = QRegularExpression::PatternOption;
}

// The white space of QChar::isSpace, which QString::trimmed trims: the
// Unicode spaces too, but not U+180E, which PCRE's \s still takes although
// Unicode no longer counts it as white space.
const QRegularExpression& reMultipleSpaces() {
    thread_local const QRegularExpression re(QStringLiteral("[\\t-\\r\\x{85}\\p{Z}]{2,}"),
                                             RO::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& reDouble() {
    thread_local const QRegularExpression re(QStringLiteral("([+-]?\\d*\\.?\\d+(?:[eE][+-]?\\d+)?)"));
    return re;
}

const QRegularExpression& reEZ() {
    thread_local const QRegularExpression re(QStringLiteral("([ \\-_]+)EZ"), RO::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& reDZZB() {
    thread_local const QRegularExpression re(QStringLiteral("([ \\-_]+)DZZB"), RO::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& reDZBL() {
    thread_local const QRegularExpression re(QStringLiteral("([ \\-_]+)DZBL"), RO::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& reDZ() {
    thread_local const QRegularExpression re(QStringLiteral("([ \\-_]+)DZ(AB)*"), RO::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& detail::hexColorRegexp() {
    // \z, not $: "$" would also accept a trailing line break.
    thread_local const QRegularExpression re(QStringLiteral("^#([a-fA-F0-9]{6}|[a-fA-F0-9]{3})\\z"));
    return re;
}
