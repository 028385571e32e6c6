/*
 * Parses, validates and orders semantic versions. Version::parse splits off the build part at the
 * first "+", then the pre-release at the first "-" of what remains, and requires exactly three
 * numbers before it. The component constructor builds the canonical text and runs it back through
 * parse, so both paths share one set of checks. operator<=> compares the numbers and then hands
 * the pre-release and build lists to compareIdentifiers.
 */
#include "pkg_pubspec/src/semver/version.h"

#include "pkg_pubspec/src/semver/semver_format_exception.h"

#include <limits>
#include <optional>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isIdentifierChar(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
}

bool isNumeric(const QString& identifier) {
    for (QChar c : identifier)
        if (!isDigit(c)) return false;
    // An empty identifier is not numeric; the loop alone would return true for it.
    return !identifier.isEmpty();
}

// A decimal number without leading zeros that fits in 63 bits.
std::optional<std::int64_t> parseNumber(QStringView digits) {
    // Rejects "" and leading zeros such as "01", but accepts a lone "0".
    if (digits.isEmpty() || (digits.size() > 1 && digits[0] == u'0')) return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (!isDigit(c)) return std::nullopt;
        // A number past the 64-bit signed range, such as a 20-digit one, gives nullopt and a
        // refusal instead of wrapping.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c.unicode() - u'0', &value))
            return std::nullopt;
    }
    return value;
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-].
std::optional<QStringList> parseIdentifiers(const QString& text) {
    // Empty parts come from doubled, leading or trailing dots, as in "a..b" or a bare "1.0.0-",
    // and are refused.
    const QStringList parts = text.split(u'.');
    for (const QString& part : parts) {
        if (part.isEmpty()) return std::nullopt;
        for (QChar c : part)
            if (!isIdentifierChar(c)) return std::nullopt;
    }
    return parts;
}

// Numeric identifiers compare as numbers and sort below alphanumeric ones,
// which compare by ASCII. Build identifiers may carry leading zeros: equal
// numbers then order by length, so that only equal texts compare equal.
std::strong_ordering compareIdentifier(const QString& a, const QString& b) {
    const bool na = isNumeric(a), nb = isNumeric(b);
    if (na && nb) {
        // Digit strings are compared as text rather than converted, so numbers of any length
        // compare without overflow; the size guard keeps "0" from being stripped to nothing.
        QStringView x(a), y(b);
        while (x.size() > 1 && x[0] == u'0') x = x.mid(1);
        while (y.size() > 1 && y[0] == u'0') y = y.mid(1);
        if (x.size() != y.size()) return x.size() <=> y.size();
        if (const int c = x.compare(y); c != 0) return c <=> 0;
        // Equal values differing only in zeros: "1" sorts before "01".
        return a.size() <=> b.size();
    }
    if (na) return std::strong_ordering::less;
    if (nb) return std::strong_ordering::greater;
    // Identifiers are ASCII here, so code-unit order is ASCII order: "Z" sorts before "a".
    return QString::compare(a, b, Qt::CaseSensitive) <=> 0;
}

std::strong_ordering compareIdentifiers(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const auto c = compareIdentifier(a[i], b[i]);
        if (c != 0) return c;
    }
    // All shared identifiers equal: the shorter list is lower, so "alpha" < "alpha.1".
    return a.size() <=> b.size();
}

[[noreturn]] void refuse(const QString& text) {
    throw SemverFormatException(QStringLiteral("Could not parse \"%1\" as a semantic version.").arg(text));
}

} // namespace

Version Version::parse(const QString& text) {
    QString core = text;
    QString pre, build;
    bool hasPre = false, hasBuild = false;
    // The build part is cut first, so a hyphen inside it, as in "1.0.0+a-b", does not start a
    // pre-release.
    const qsizetype plus = core.indexOf(u'+');
    if (plus >= 0) {
        build = core.mid(plus + 1);
        core.truncate(plus);
        hasBuild = true;
    }
    // Later hyphens stay in the pre-release: "1.0.0-a-b" gives the single identifier "a-b".
    const qsizetype minus = core.indexOf(u'-');
    if (minus >= 0) {
        pre = core.mid(minus + 1);
        core.truncate(minus);
        hasPre = true;
    }
    const QStringList numbers = core.split(u'.');
    if (numbers.size() != 3) refuse(text);
    Version v;
    const auto major = parseNumber(numbers[0]);
    const auto minor = parseNumber(numbers[1]);
    const auto patch = parseNumber(numbers[2]);
    if (!major || !minor || !patch) refuse(text);
    v.m_major = *major;
    v.m_minor = *minor;
    v.m_patch = *patch;
    if (hasPre) {
        const auto ids = parseIdentifiers(pre);
        if (!ids) refuse(text);
        for (const QString& id : *ids)
            if (isNumeric(id) && id.size() > 1 && id[0] == u'0') refuse(text);
        v.m_preRelease = *ids;
    }
    if (hasBuild) {
        const auto ids = parseIdentifiers(build);
        if (!ids) refuse(text);
        v.m_build = *ids;
    }
    // Keeps the text as given, so toString returns exactly what was parsed.
    v.m_text = text;
    return v;
}

Version::Version(std::int64_t major, std::int64_t minor, std::int64_t patch, const QString& preRelease,
                 const QString& build)
    : m_major(major), m_minor(minor), m_patch(patch) {
    if (major < 0 || minor < 0 || patch < 0) refuse(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch));
    m_text = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    if (!preRelease.isEmpty()) m_text += u'-' + preRelease;
    if (!build.isEmpty()) m_text += u'+' + build;
    // Validate the parts through the parser; keep the numbers given.
    const Version checked = parse(m_text);
    m_preRelease = checked.m_preRelease;
    m_build = checked.m_build;
}

Version Version::nextBreaking() const {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    auto next = [&](std::int64_t n) {
        // The successor of the largest number would overflow, so it throws instead.
        if (n == max) throw SemverFormatException(QStringLiteral("Version %1 has no successor.").arg(m_text));
        return n + 1;
    };
    // 1.2.3 gives 2.0.0, 0.2.3 gives 0.3.0, and 0.0.3 gives 0.0.4; pre-release and build parts are
    // dropped.
    if (m_major > 0) return Version(next(m_major), 0, 0);
    if (m_minor > 0) return Version(0, next(m_minor), 0);
    return Version(0, 0, next(m_patch));
}

bool Version::sameNumbers(const Version& other) const {
    return m_major == other.m_major && m_minor == other.m_minor && m_patch == other.m_patch;
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    if (auto c = a.m_major <=> b.m_major; c != 0) return c;
    if (auto c = a.m_minor <=> b.m_minor; c != 0) return c;
    if (auto c = a.m_patch <=> b.m_patch; c != 0) return c;
    // Same numbers: 1.0.0-rc sorts below 1.0.0.
    if (a.isPreRelease() != b.isPreRelease())
        return a.isPreRelease() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (auto c = compareIdentifiers(a.m_preRelease, b.m_preRelease); c != 0) return c;
    // Build metadata matters only after everything else is equal: 1.0.0 sorts below 1.0.0+1.
    if (a.m_build.isEmpty() != b.m_build.isEmpty())
        return a.m_build.isEmpty() ? std::strong_ordering::less : std::strong_ordering::greater;
    return compareIdentifiers(a.m_build, b.m_build);
}
