/*
 * Colour helpers and the interpolation of the drawing values declared in painting.h. Each lerp
 * blends linearly at t, rounding and clamping colour channels. When one side is absent, the
 * present value fades instead: its alpha, and for insets and border widths its size, is scaled by
 * t or 1 - t. Composite values (borders, decorations, text styles) are blended by handing each
 * field to the smaller helpers, and helpers used only here sit in anonymous namespaces.
 */
#include "pkg_themes/src/base/painting.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds, then clamps, so a t outside 0..1 cannot leave the channel range; e.g. 0 to 255 at t =
// 0.5 gives 127.5, which rounds to 128.
int lerpChannel(int a, int b, double t) {
    return std::clamp(int(std::lround(a + (b - a) * t)), 0, 255);
}

// Unclamped: a t outside 0..1 extrapolates past a or b.
double lerpPlain(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

QColor scaleAlpha(const QColor& c, double factor) {
    // factor is clamped to 0..1 before multiplying; e.g. alpha 200 at factor 0.5 gives 100, and
    // factor 3 leaves it at 200.
    return withAlpha(c, std::clamp(int(std::lround(c.alpha() * std::clamp(factor, 0.0, 1.0))), 0, 255));
}

QColor mixColor(const QColor& a, const QColor& b, double amount) {
    // Both colours are converted to RGB so the channels are blended in one colour space.
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor(lerpChannel(x.red(), y.red(), amount), lerpChannel(x.green(), y.green(), amount),
                  lerpChannel(x.blue(), y.blue(), amount), lerpChannel(x.alpha(), y.alpha(), amount));
}

QColor withAlpha(const QColor& c, int alpha) {
    QColor r = c.toRgb();
    // Out-of-range alpha is clamped, e.g. 300 becomes 255 and -5 becomes 0.
    r.setAlpha(std::clamp(alpha, 0, 255));
    return r;
}

OptColor lerpColor(const OptColor& a, const OptColor& b, double t) {
    if (!a && !b) return std::nullopt;
    // Only b exists, so it fades in: at t = 0.25 it has a quarter of its own alpha.
    if (!a) return scaleAlpha(*b, t);
    if (!b) return scaleAlpha(*a, 1.0 - t);
    const QColor x = a->toRgb(), y = b->toRgb();
    return QColor(lerpChannel(x.red(), y.red(), t), lerpChannel(x.green(), y.green(), t),
                  lerpChannel(x.blue(), y.blue(), t), lerpChannel(x.alpha(), y.alpha(), t));
}

std::optional<double> lerpDouble(std::optional<double> a, std::optional<double> b, double t) {
    // Equal values, including both absent, come back unchanged; otherwise absent counts as 0, e.g.
    // absent to 8 at t = 0.5 gives 4.
    if (a == b) return a;
    return lerpPlain(a.value_or(0.0), b.value_or(0.0), t);
}

std::optional<EdgeInsets> lerpEdgeInsets(const std::optional<EdgeInsets>& a, const std::optional<EdgeInsets>& b,
                                         double t) {
    if (!a && !b) return std::nullopt;
    // Absent insets grow from zero, so b is scaled by t, or a by 1 - t on the next line.
    if (!a) return b->scaled(t);
    if (!b) return a->scaled(1.0 - t);
    return EdgeInsets{lerpPlain(a->left, b->left, t), lerpPlain(a->top, b->top, t), lerpPlain(a->right, b->right, t),
                      lerpPlain(a->bottom, b->bottom, t)};
}

BorderSide lerpBorderSide(const BorderSide& a, const BorderSide& b, double t) {
    // At the exact endpoints the input side comes back whole, including its style and inside flag,
    // which the blend below would otherwise take from b.
    if (t == 0) return a;
    if (t == 1) return b;
    // Width is kept at least 0, since t outside 0..1 can extrapolate below zero.
    const double width = std::max(0.0, lerpPlain(a.width, b.width, t));
    // Both colours are present here, so lerpColor always returns a value to dereference; inside
    // always comes from b.
    if (a.style == b.style) return {*lerpColor(a.color, b.color, t), width, a.style, b.inside};
    // A side that is none fades in or out as a transparent solid side.
    const QColor from = a.style == BorderSide::Style::solid ? a.color : withAlpha(b.color, 0);
    // E.g. none to solid red at t = 0.5: from is red with alpha 0, to is red, which gives red at
    // alpha 128 and a solid style.
    const QColor to = b.style == BorderSide::Style::solid ? b.color : withAlpha(a.color, 0);
    return {*lerpColor(from, to, t), width, BorderSide::Style::solid, b.inside};
}

namespace {

Border lerpBorder(const Border& a, const Border& b, double t) {
    return {lerpBorderSide(a.top, b.top, t), lerpBorderSide(a.right, b.right, t),
            lerpBorderSide(a.bottom, b.bottom, t), lerpBorderSide(a.left, b.left, t)};
}

Border scaledBorder(const Border& b, double f) {
    // s is taken by value, so the border passed in is not changed.
    auto side = [f](BorderSide s) {
        s.width *= f;
        s.color = scaleAlpha(s.color, f);
        return s;
    };
    return {side(b.top), side(b.right), side(b.bottom), side(b.left)};
}

BorderRadius lerpRadius(const BorderRadius& a, const BorderRadius& b, double t) {
    return {lerpPlain(a.topLeft, b.topLeft, t), lerpPlain(a.topRight, b.topRight, t),
            lerpPlain(a.bottomRight, b.bottomRight, t), lerpPlain(a.bottomLeft, b.bottomLeft, t)};
}

BoxDecoration scaledDecoration(const BoxDecoration& d, double f) {
    BoxDecoration r = d;
    // Only the colour and the border fade; the corner radius stays as it is.
    if (d.color) r.color = scaleAlpha(*d.color, f);
    if (d.border) r.border = scaledBorder(*d.border, f);
    return r;
}

} // namespace

std::optional<BoxDecoration> lerpDecoration(const std::optional<BoxDecoration>& a,
                                            const std::optional<BoxDecoration>& b, double t) {
    if (!a && !b) return std::nullopt;
    if (!a) return scaledDecoration(*b, t);
    if (!b) return scaledDecoration(*a, 1.0 - t);
    // r starts with every field absent, and only fields present on either side are filled below.
    BoxDecoration r;
    r.color = lerpColor(a->color, b->color, t);
    if (a->border || b->border) {
        // A missing border counts as four none sides (width 0), so the present border fades in or
        // out through lerpBorderSide.
        const Border none = Border::all(BorderSide::none());
        r.border = lerpBorder(a->border.value_or(none), b->border.value_or(none), t);
    }
    if (a->borderRadius || b->borderRadius)
        r.borderRadius = lerpRadius(a->borderRadius.value_or(BorderRadius{}), b->borderRadius.value_or(BorderRadius{}), t);
    return r;
}

TextStyle TextStyle::merged(const TextStyle& other) const {
    TextStyle r = *this;
    // Only fields that other sets override this style; e.g. {size 14, weight 400} merged with
    // {weight 700} gives size 14, weight 700.
    if (other.fontSize) r.fontSize = other.fontSize;
    if (other.fontWeight) r.fontWeight = other.fontWeight;
    if (other.color) r.color = other.color;
    if (other.fontFamily) r.fontFamily = other.fontFamily;
    if (other.letterSpacing) r.letterSpacing = other.letterSpacing;
    return r;
}

QFont TextStyle::toFont(const QFont& base) const {
    QFont f = base;
    if (fontFamily) f.setFamily(*fontFamily);
    // Sizes of 0 or below are ignored; others are rounded to whole pixels with a minimum of 1,
    // e.g. 13.6 becomes 14.
    if (fontSize && *fontSize > 0) f.setPixelSize(std::max(1, int(std::lround(*fontSize))));
    // The weight is clamped into 100..900 before the cast to QFont::Weight.
    if (fontWeight) f.setWeight(QFont::Weight(std::clamp(*fontWeight, 100, 900)));
    // AbsoluteSpacing adds letterSpacing in pixels rather than as a percentage.
    if (letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return f;
}

std::optional<TextStyle> lerpTextStyle(const std::optional<TextStyle>& a, const std::optional<TextStyle>& b,
                                       double t) {
    if (!a && !b) return std::nullopt;
    if (!a || !b) {
        // The present style, fading in or out; its other fields switch at the middle.
        const TextStyle& present = a ? *a : *b;
        // weight is the opacity left to the present style: 1 - t when a is the present one (fading
        // out), t when b is (fading in).
        const double weight = a ? 1.0 - t : t;
        TextStyle r = present;
        if (present.color) r.color = scaleAlpha(*present.color, weight);
        // Below half strength every non-colour field is dropped; e.g. only a present at t = 0.7
        // gives weight 0.3, so its colour is at 30% alpha and size, weight, family and spacing are
        // left to the base font.
        if (weight < 0.5) {
            r.fontSize.reset();
            r.fontWeight.reset();
            r.fontFamily.reset();
            r.letterSpacing.reset();
        }
        return r;
    }
    TextStyle r;
    r.color = lerpColor(a->color, b->color, t);
    r.fontSize = lerpDouble(a->fontSize, b->fontSize, t);
    r.letterSpacing = lerpDouble(a->letterSpacing, b->letterSpacing, t);
    if (a->fontWeight || b->fontWeight) {
        // An absent weight counts as 400; e.g. 400 to 700 at t = 0.5 gives 550, which rounds to 6
        // hundreds, so 600.
        const double w = lerpPlain(a->fontWeight.value_or(400), b->fontWeight.value_or(400), t);
        r.fontWeight = std::clamp(int(std::lround(w / 100.0)) * 100, 100, 900);
    }
    // At exactly t = 0.5 the family comes from b.
    r.fontFamily = t < 0.5 ? a->fontFamily : b->fontFamily;
    return r;
}
