#include "pkg_core/src/constants/qv_regexes.h"

namespace {
using RO = QRegularExpression::PatternOption;
}

// \s must cover the Unicode spaces too, as the text utilities promise.
const QRegularExpression& reMultipleSpaces() {
    thread_local const QRegularExpression re(QStringLiteral("\\s{2,}"), RO::UseUnicodePropertiesOption);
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
