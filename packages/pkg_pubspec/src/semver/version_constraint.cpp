/*
 * Builds, parses, tests and prints version constraints. parse sends "any", "<empty>", caret and
 * plain texts to their factories. Texts starting with "<" or ">" are scanned into bounds, and
 * tighter merges repeated bounds. The result goes to range, which turns it into any, empty or
 * single where it can. allows and toString branch on the kind, so a caret constraint is printed as
 * a caret, not as its range.
 */
#include "pkg_pubspec/src/semver/version_constraint.h"

#include "pkg_pubspec/src/semver/semver_format_exception.h"

namespace {

[[noreturn]] void refuse(const QString& text, const QString& why) {
    throw SemverFormatException(QStringLiteral("Could not parse \"%1\" as a version constraint: %2.").arg(text, why));
}

struct Bound {
    Version version;
    bool inclusive;
};

// The tighter of two lower (or upper) bounds; on equal versions the
// exclusive one is tighter.
Bound tighter(const std::optional<Bound>& current, const Bound& next, bool lower) {
    if (!current) return next;
    const auto c = next.version <=> current->version;
    // Same version on both bounds: ">=1.0.0 >1.0.0" keeps the exclusive ">1.0.0".
    if (c == 0) return {next.version, next.inclusive && current->inclusive};
    // A lower bound keeps the larger version and an upper bound the smaller: ">=1.0.0 >=2.0.0"
    // gives ">=2.0.0".
    return (lower ? c > 0 : c < 0) ? next : *current;
}

} // namespace

VersionConstraint VersionConstraint::any() { return VersionConstraint(); }

VersionConstraint VersionConstraint::empty() {
    VersionConstraint c;
    c.m_kind = Kind::empty;
    return c;
}

VersionConstraint VersionConstraint::single(const Version& version) {
    VersionConstraint c;
    c.m_kind = Kind::single;
    c.m_min = c.m_max = version;
    c.m_includeMin = c.m_includeMax = true;
    return c;
}

VersionConstraint VersionConstraint::caret(const Version& version) {
    VersionConstraint c;
    c.m_kind = Kind::caret;
    c.m_min = version;
    c.m_includeMin = true;
    c.m_max = version.nextBreaking();
    c.m_includeMax = false;
    return c;
}

VersionConstraint VersionConstraint::range(std::optional<Version> min, bool includeMin, std::optional<Version> max,
                                           bool includeMax) {
    if (!min && !max) return any();
    if (min && max) {
        const auto c = *min <=> *max;
        // ">=2.0.0 <1.0.0" and ">1.0.0 <=1.0.0" give empty.
        if (c > 0 || (c == 0 && !(includeMin && includeMax))) return empty();
        // ">=1.0.0 <=1.0.0" becomes single and prints as "1.0.0".
        if (c == 0) return single(*min);
    }
    VersionConstraint r;
    r.m_kind = Kind::range;
    r.m_min = std::move(min);
    r.m_max = std::move(max);
    // A missing bound always has its flag false, so operator== does not depend on the flag passed
    // with it.
    r.m_includeMin = r.m_min && includeMin;
    r.m_includeMax = r.m_max && includeMax;
    return r;
}

VersionConstraint VersionConstraint::parse(const QString& text) {
    // Only the trimmed text is parsed, but errors quote the text as given.
    const QString t = text.trimmed();
    if (t.isEmpty()) refuse(text, QStringLiteral("it is empty"));
    if (t == QLatin1String("any")) return any();
    if (t == QLatin1String("<empty>")) return empty();
    if (t.startsWith(u'^')) return caret(Version::parse(t.mid(1)));

    const bool startsWithOperator = t[0] == u'<' || t[0] == u'>';
    // Any other text must be one exact version, such as "1.2.3".
    if (!startsWithOperator) return single(Version::parse(t));

    std::optional<Bound> lower, upper;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i].isSpace()) {
            ++i;
            continue;
        }
        if (t[i] != u'<' && t[i] != u'>') refuse(text, QStringLiteral("expected \"<\" or \">\" at %1").arg(i));
        const bool isLower = t[i] == u'>';
        ++i;
        const bool inclusive = i < t.size() && t[i] == u'=';
        if (inclusive) ++i;
        while (i < t.size() && t[i].isSpace()) ++i;
        const qsizetype start = i;
        while (i < t.size() && !t[i].isSpace() && t[i] != u'<' && t[i] != u'>') ++i;
        // "> <2.0.0" stops at the "<" with nothing read and is refused.
        if (start == i) refuse(text, QStringLiteral("a comparison without a version"));
        const Bound bound{Version::parse(t.mid(start, i - start)), inclusive};
        if (isLower)
            lower = tighter(lower, bound, true);
        else
            upper = tighter(upper, bound, false);
    }
    // ">1.0.0 >=1.5.0 <3.0.0 <2.0.0" gives ">=1.5.0 <2.0.0".
    return range(lower ? std::optional(lower->version) : std::nullopt, lower && lower->inclusive,
                 upper ? std::optional(upper->version) : std::nullopt, upper && upper->inclusive);
}

bool VersionConstraint::allows(const Version& version) const {
    switch (m_kind) {
    case Kind::any: return true;
    case Kind::empty: return false;
    // Version equality includes build metadata: "1.0.0" does not allow "1.0.0+1".
    case Kind::single: return version == *m_min;
    case Kind::caret:
    case Kind::range: break;
    }
    // Caret and range share these bound checks: ^1.2.3 allows 1.2.3 and anything below 2.0.0.
    if (m_min) {
        const auto c = version <=> *m_min;
        if (c < 0 || (c == 0 && !m_includeMin)) return false;
    }
    if (m_max) {
        const auto c = version <=> *m_max;
        if (c > 0 || (c == 0 && !m_includeMax)) return false;
        // "<2.0.0" means below the 2.0.0 series: its pre-releases are not
        // accepted either, unless the range itself starts at one of them.
        if (!m_includeMax && !m_max->isPreRelease() && version.isPreRelease() && version.sameNumbers(*m_max) &&
            !(m_min && m_min->isPreRelease() && m_min->sameNumbers(*m_max)))
            return false;
    }
    return true;
}

QString VersionConstraint::toString() const {
    switch (m_kind) {
    case Kind::any: return QStringLiteral("any");
    case Kind::empty: return QStringLiteral("<empty>");
    case Kind::single: return m_min->toString();
    case Kind::caret: return u'^' + m_min->toString();
    case Kind::range: break;
    }
    QString out;
    // A range holds at least one bound, since range() returns any without them.
    if (m_min) out += (m_includeMin ? QStringLiteral(">=") : QStringLiteral(">")) + m_min->toString();
    if (m_max) {
        if (!out.isEmpty()) out += u' ';
        out += (m_includeMax ? QStringLiteral("<=") : QStringLiteral("<")) + m_max->toString();
    }
    return out;
}

bool operator==(const VersionConstraint& a, const VersionConstraint& b) {
    // Compares structure, not the versions allowed: "^1.0.0" and ">=1.0.0 <2.0.0" differ by kind.
    return a.m_kind == b.m_kind && a.m_min == b.m_min && a.m_max == b.m_max && a.m_includeMin == b.m_includeMin &&
           a.m_includeMax == b.m_includeMax;
}
