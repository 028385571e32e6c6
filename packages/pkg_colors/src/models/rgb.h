#pragma once
// An RGB colour value. Channels are stored exactly as given; red, green and
// blue always read clamped to 0..255, alpha reads as stored.

#include <QHashFunctions>
#include <QString>
#include <cstdint>

class HSL;

class RGB {
public:
    // Alpha first, then red, green, blue; nothing is checked or clamped here.
    constexpr RGB(std::int64_t alpha, std::int64_t red, std::int64_t green, std::int64_t blue)
        : m_alpha(alpha), m_red(red), m_green(green), m_blue(blue) {}

    // A table colour name, a hex code ("#F0F8FF", "F0F8FF"), "transparent" or
    // channel values such as "rgb(10, 20, 30)" or "rgb(50%,100%,0%)".
    static RGB fromString(const QString& text);

    std::int64_t alpha() const { return m_alpha; }
    std::int64_t red() const { return clampChannel(m_red); }
    std::int64_t green() const { return clampChannel(m_green); }
    std::int64_t blue() const { return clampChannel(m_blue); }

    // The channels as the creator gave them.
    std::int64_t storedRed() const { return m_red; }
    std::int64_t storedGreen() const { return m_green; }
    std::int64_t storedBlue() const { return m_blue; }

    // The grey of the same luminance, keeping this colour's alpha.
    RGB monochrome() const;
    // Opaque white for grey levels up to 160, opaque black above.
    RGB mostContrastingBlackOrWhite() const;

    // -1, 0 or 1: red, green, blue (clamped), then alpha.
    int compareTo(const RGB& other) const;
    QString toValues() const;
    QString toString() const;

    friend bool operator==(const RGB& a, const RGB& b) {
        return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() && a.m_alpha == b.m_alpha;
    }

private:
    static constexpr std::int64_t clampChannel(std::int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

    std::int64_t m_alpha;
    std::int64_t m_red;
    std::int64_t m_green;
    std::int64_t m_blue;
};

inline size_t qHash(const RGB& c, size_t seed = 0) {
    return qHashMulti(seed, c.red(), c.green(), c.blue(), c.alpha());
}
