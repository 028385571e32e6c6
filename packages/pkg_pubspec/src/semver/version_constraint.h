#pragma once
// Which versions a dependency accepts: any version, one version, a caret
// range ("^1.2.3": compatible with 1.2.3) or a comparison range
// (">=1.0.0 <2.0.0", ">1.0.0", "<=2.0.0", ...). A range that no version can
// satisfy is the empty constraint.

#include "pkg_pubspec/src/semver/version.h"

#include <QString>
#include <optional>

class VersionConstraint {
public:
    enum class Kind { any, empty, single, caret, range };

    // Throws SemverFormatException when the text is no version constraint.
    static VersionConstraint parse(const QString& text);

    static VersionConstraint any();
    static VersionConstraint empty();
    static VersionConstraint single(const Version& version);
    static VersionConstraint caret(const Version& version);
    // Both bounds absent gives any; bounds that exclude every version give empty.
    static VersionConstraint range(std::optional<Version> min, bool includeMin, std::optional<Version> max,
                                   bool includeMax);

    Kind kind() const { return m_kind; }
    const std::optional<Version>& min() const { return m_min; }
    const std::optional<Version>& max() const { return m_max; }
    bool includeMin() const { return m_includeMin; }
    bool includeMax() const { return m_includeMax; }

    bool allows(const Version& version) const;

    // "any", "<empty>", "1.2.3", "^1.2.3", ">=1.0.0 <2.0.0", ">1.0.0", "<=2.0.0".
    QString toString() const;

    friend bool operator==(const VersionConstraint& a, const VersionConstraint& b);

private:
    VersionConstraint() = default;

    Kind m_kind = Kind::any;
    std::optional<Version> m_min;
    std::optional<Version> m_max;
    bool m_includeMin = false;
    bool m_includeMax = false;
};
