#pragma once
// An HSL colour value: hue in degrees, saturation and lightness 0..1.
// Stored unchanged; equality looks at six decimal places.

#include <QHashFunctions>
#include <QString>
#include <cstdint>

class HSL {
public:
    // Alpha first, then hue (degrees), saturation and lightness (0..1).
    constexpr HSL(std::int64_t alpha, double hue, double saturation, double lightness)
        : m_alpha(alpha), m_hue(hue), m_saturation(saturation), m_lightness(lightness) {}

    std::int64_t alpha() const { return m_alpha; }
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double lightness() const { return m_lightness; }

    // -1, 0 or 1: hue, saturation, lightness, then alpha; -0.0 before 0.0,
    // NaN after every number, two NaNs equal.
    int compareTo(const HSL& other) const;
    QString toValues() const;
    QString toString() const;

    // The value rounded half away from zero to six decimal places.
    static double roundTo6(double v);

    friend bool operator==(const HSL& a, const HSL& b) {
        return roundTo6(a.m_hue) == roundTo6(b.m_hue) && roundTo6(a.m_saturation) == roundTo6(b.m_saturation) &&
               roundTo6(a.m_lightness) == roundTo6(b.m_lightness) && a.m_alpha == b.m_alpha;
    }

private:
    std::int64_t m_alpha;
    double m_hue;
    double m_saturation;
    double m_lightness;
};

inline size_t qHash(const HSL& c, size_t seed = 0) {
    // Adding 0.0 turns -0.0 into 0.0, which compare equal.
    return qHashMulti(seed, HSL::roundTo6(c.hue()) + 0.0, HSL::roundTo6(c.saturation()) + 0.0,
                      HSL::roundTo6(c.lightness()) + 0.0, c.alpha());
}
