#pragma once
// Small drawing values the themes are made of (colours, margins, borders,
// decorations, text styles) and the toolkit's interpolation of each. Every
// field a theme may leave unset is a std::optional: absent means "the
// default of whoever draws".

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

using OptColor = std::optional<QColor>;

// Absent and absent give absent; one absent gives the other with its opacity
// scaled by t (or 1 - t when b is the absent one); else each channel moves
// linearly, rounded and clamped to 0..255.
OptColor lerpColor(const OptColor& a, const OptColor& b, double t);
// Equal values (both absent included) stay; otherwise an absent one counts 0.
std::optional<double> lerpDouble(std::optional<double> a, std::optional<double> b, double t);
// c with its alpha multiplied by factor (clamped to 0..1).
QColor scaleAlpha(const QColor& c, double factor);
// a moved towards b by amount (0..1), alpha included.
QColor mixColor(const QColor& a, const QColor& b, double amount);
// c with alpha a (0..255).
QColor withAlpha(const QColor& c, int alpha);

// Inner margin per side, in logical pixels.
struct EdgeInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static EdgeInsets all(double v) { return {v, v, v, v}; }
    static EdgeInsets symmetric(double horizontal, double vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    EdgeInsets scaled(double f) const { return {left * f, top * f, right * f, bottom * f}; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};
std::optional<EdgeInsets> lerpEdgeInsets(const std::optional<EdgeInsets>& a, const std::optional<EdgeInsets>& b,
                                         double t);

struct BorderSide {
    enum class Style { none, solid };
    QColor color = QColor(0, 0, 0);
    double width = 1;
    Style style = Style::solid;
    // Drawn inside the edge (the only alignment the themes use).
    bool inside = true;

    static BorderSide none() { return {QColor(0, 0, 0), 0, Style::none, true}; }
    friend bool operator==(const BorderSide&, const BorderSide&) = default;
};
BorderSide lerpBorderSide(const BorderSide& a, const BorderSide& b, double t);

struct Border {
    BorderSide top, right, bottom, left;
    static Border all(const BorderSide& side) { return {side, side, side, side}; }
    friend bool operator==(const Border&, const Border&) = default;
};

struct BorderRadius {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
    static BorderRadius circular(double r) { return {r, r, r, r}; }
    friend bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// A filled box with an optional border and corner radius.
struct BoxDecoration {
    OptColor color{};
    std::optional<Border> border{};
    std::optional<BorderRadius> borderRadius{};
    friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};
// Absent and absent give absent; one absent fades the other (colours and
// border widths scaled by t, or 1 - t); else field by field.
std::optional<BoxDecoration> lerpDecoration(const std::optional<BoxDecoration>& a,
                                            const std::optional<BoxDecoration>& b, double t);

// The outline of a component: square or rounded corners and a side.
struct ShapeBorder {
    enum class Kind { rectangle, roundedRectangle };
    Kind kind = Kind::rectangle;
    BorderRadius radius;
    BorderSide side = BorderSide::none();

    static ShapeBorder rectangle() { return {}; }
    static ShapeBorder rounded(double r, BorderSide side = BorderSide::none()) {
        return {Kind::roundedRectangle, BorderRadius::circular(r), side};
    }
    friend bool operator==(const ShapeBorder&, const ShapeBorder&) = default;
};

struct TextStyle {
    std::optional<double> fontSize{};   // logical pixels
    std::optional<int> fontWeight{};    // 100 .. 900, 400 regular, 500 medium, 700 bold
    OptColor color{};
    std::optional<QString> fontFamily{};
    std::optional<double> letterSpacing{};

    // This style with the fields other sets replaced.
    TextStyle merged(const TextStyle& other) const;
    // base with this style's size, weight, family and spacing applied.
    QFont toFont(const QFont& base = QFont()) const;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};
// Colours and sizes interpolate; weight steps to the nearer hundred; the
// family switches at t = 0.5. One absent side fades the colour of the other.
std::optional<TextStyle> lerpTextStyle(const std::optional<TextStyle>& a, const std::optional<TextStyle>& b,
                                       double t);
