#pragma once
// Semantic versions: MAJOR.MINOR.PATCH, an optional "-" pre-release and an
// optional "+" build part, each a list of dot-separated identifiers.

#include <QString>
#include <QStringList>
#include <compare>
#include <cstdint>

class Version {
public:
    // Throws SemverFormatException when the text is no semantic version.
    static Version parse(const QString& text);

    Version(std::int64_t major, std::int64_t minor, std::int64_t patch,
            const QString& preRelease = {}, const QString& build = {});

    std::int64_t major() const { return m_major; }
    std::int64_t minor() const { return m_minor; }
    std::int64_t patch() const { return m_patch; }
    const QStringList& preRelease() const { return m_preRelease; }
    const QStringList& build() const { return m_build; }
    bool isPreRelease() const { return !m_preRelease.isEmpty(); }

    // The lowest version that is not compatible with this one: the next major,
    // or below 1.0.0 the next minor (the next patch below 0.1.0).
    Version nextBreaking() const;
    // Same major, minor and patch.
    bool sameNumbers(const Version& other) const;

    // The text the version was parsed from (or the canonical form).
    const QString& toString() const { return m_text; }

    // Precedence as semantic versioning defines it: numbers, then a
    // pre-release sorts below its release, identifiers compared one by one
    // (numeric ones as numbers and below alphanumeric ones, a shorter list
    // first). Versions that differ only in build metadata are then ordered by
    // it, no build first, so that the order is total and agrees with ==.
    friend std::strong_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

private:
    Version() = default;

    std::int64_t m_major = 0;
    std::int64_t m_minor = 0;
    std::int64_t m_patch = 0;
    QStringList m_preRelease;
    QStringList m_build;
    QString m_text;
};
