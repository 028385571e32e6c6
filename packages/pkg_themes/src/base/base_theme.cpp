/*
 * Turns a BaseTheme's four brand colours and options into a complete ThemeData, starting from the
 * toolkit's light or dark default. from() copies the base theme, overwrites colours, text sizes
 * and many component themes, then attaches theme extensions. In dark mode every brand colour is
 * replaced by its grey level, and white surfaces by the colour that contrasts with white. derive()
 * runs from() on the light default and then on the dark one. setLight and setDark each accept one
 * value and throw std::logic_error on a second.
 */
#include "pkg_themes/src/base/base_theme.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

#include <stdexcept>

using ColorExtension::darken;
using ColorExtension::lighten;

namespace {

// fromRgba keeps the alpha byte of the value.
QColor argb(QRgb v) { return QColor::fromRgba(v); }
QColor greyOf(const QColor& c) { return ColorExtension::monochrome(c); }
// Black or white, whichever contrasts more with c. Every on-colour below comes from this.
QColor contrast(const QColor& c) { return ColorExtension::mostContrastingBlackOrWhite(c); }

const QColor kWhite = argb(0xFFFFFFFF);
const QColor kLightGrey = argb(0xFFCFCFCF);
const QColor kDisabled = argb(0xFFDCDCDC);

// True if any extension converts to R. A caller-supplied extension of that type therefore
// suppresses the default that from() would add.
template <class R>
bool holds(const std::vector<ThemeExtension>& list) {
    for (const auto& e : list)
        if (e.as<R>()) return true;
    return false;
}

// The first two states get c at alpha 15 and 25. The third is left unset.
StateColor overlayOf(const QColor& c) { return StateColor{withAlpha(c, 15), withAlpha(c, 25), std::nullopt}; }

// Elevated and filled buttons.
ButtonStyle styleButton(ButtonStyle style, const QColor& p, const QColor& w, bool defaultShapes) {
    // Brand colour p fills the button, and its contrast is used for text and icons. w is used only
    // for the overlay. Every field not set here keeps the incoming style's value.
    style.backgroundColor = StateColor::all(p);
    style.foregroundColor = StateColor::all(contrast(p));
    style.iconColor = StateColor::all(contrast(p));
    style.overlayColor = overlayOf(w);
    style.padding = EdgeInsets{};
    style.mouseCursor = Qt::PointingHandCursor;
    // With default shapes the base shape is dropped entirely. Otherwise the shape is rounded at
    // radius 5, with a 2 px side whose colour has zero alpha.
    if (defaultShapes) {
        style.shape.reset();
    } else {
        style.shape = ShapeBorder::rounded(5, BorderSide{argb(0x00000000), 2, BorderSide::Style::solid, true});
    }
    return style;
}

// The weight changes only when one is given, so omitting it keeps the source style's weight.
TextStyle resized(const TextStyle& s, double size, std::optional<int> weight = std::nullopt) {
    TextStyle r = s;
    r.fontSize = size;
    if (weight) r.fontWeight = weight;
    return r;
}

void resizeBodies(TextTheme& t) {
    t.bodyLarge = resized(t.bodyLarge, 16);
    t.bodyMedium = resized(t.bodyMedium, 14);
    t.bodySmall = resized(t.bodySmall, 12);
}

// All three titles come from the one style passed in, at sizes 18, 14 and 12 and weight 500, so
// the target's own medium and small title styles are discarded.
void setTitles(TextTheme& t, const TextStyle& titleLarge) {
    t.titleLarge = resized(titleLarge, 18, 500);
    t.titleMedium = resized(titleLarge, 14, 500);
    t.titleSmall = resized(titleLarge, 12, 500);
}

} // namespace

namespace ToolTipBorderDecoration {

BoxDecoration all(double radius) {
    BoxDecoration d;
    d.color = argb(0xFF009688);
    d.border = Border::all(BorderSide{argb(0xFFCFD8DC), 1, BorderSide::Style::solid, true});
    if (radius != 0) d.borderRadius = BorderRadius{0, 0, 0, 0};
    return d;
}

} // namespace ToolTipBorderDecoration

BaseTheme::BaseTheme(const QColor& accent, const QColor& primary, const QColor& secondary, const QColor& tertiary,
                     Options options)
    : m_accent(accent), m_primary(primary), m_secondary(secondary), m_tertiary(tertiary),
      m_options(std::move(options)) {}

BaseTheme::BaseTheme(const QColor& accent, const QColor& primary, const QColor& secondary, const QColor& tertiary)
    : BaseTheme(accent, primary, secondary, tertiary, Options{}) {}

// Light comes first. A second call therefore throws from setLight before the dark theme is
// touched.
void BaseTheme::derive() {
    setLight(from(ThemeData::light()));
    setDark(from(ThemeData::dark()));
}

// Stored as a shared const value, so light() hands out the same immutable object on every call.
void BaseTheme::setLight(ThemeData theme) {
    if (m_light) throw std::logic_error("BaseTheme: the light theme is already set");
    m_light = std::make_shared<const ThemeData>(std::move(theme));
}

void BaseTheme::setDark(ThemeData theme) {
    if (m_dark) throw std::logic_error("BaseTheme: the dark theme is already set");
    m_dark = std::make_shared<const ThemeData>(std::move(theme));
}

ThemeData BaseTheme::from(const ThemeData& base) const {
    const bool light = isLight(base);
    // Dark variants show every brand colour as its grey level.
    auto working = [light](const QColor& c) { return light ? c : greyOf(c); };
    // H is grey(), converted like the brand colours, and becomes the highlight colour.
    const QColor P = working(m_primary), S = working(m_secondary), T = working(m_tertiary), A = working(m_accent),
                 H = working(grey());
    const QColor W = light ? kWhite : contrast(kWhite);

    // Extensions are ordered as: shared ones, then the mode's own, then the button and dialog
    // defaults, each added only when no extension of that type is already present.
    std::vector<ThemeExtension> exts = m_options.extensions;
    const auto& own = light ? m_options.extensionsLight : m_options.extensionsDark;
    exts.insert(exts.end(), own.begin(), own.end());
    if (!holds<QVButtonThemeExtension>(exts))
        exts.push_back(QVButtonThemeExtension{.minWidth = 50, .minHeight = 50, .spareSize = 10, .spacing = 5});
    if (!holds<QVDialogThemeExtension>(exts)) {
        QVDialogThemeExtension d;
        // color1 is S in light mode, but the grey of P in dark mode.
        d.color1 = light ? S : greyOf(P);
        d.color2 = W;
        d.color3 = light ? kLightGrey : darken(kLightGrey, 200);
        d.onColor1 = contrast(*d.color1);
        d.onColor2 = contrast(W);
        d.onColor3 = contrast(kLightGrey);
        exts.push_back(d);
    }

    // Starts from a full copy of base, so every field not set below keeps the toolkit default.
    ThemeData t = base;
    t.primaryColor = P;
    t.primaryColorDark = darken(P, 75);
    t.primaryColorLight = lighten(P, 75);
    t.highlightColor = H;
    t.disabledColor = kDisabled;
    t.scaffoldBackgroundColor = W;
    t.canvasColor = W;
    t.cardColor = W;

    ColorScheme& cs = t.colorScheme;
    // Each on-colour is black or white, chosen by contrast with its role colour.
    cs.primary = P, cs.onPrimary = contrast(P);
    cs.primaryContainer = W, cs.onPrimaryContainer = contrast(W);
    cs.inversePrimary = S;
    cs.secondary = S, cs.onSecondary = contrast(S);
    cs.secondaryContainer = W, cs.onSecondaryContainer = contrast(W);
    cs.tertiary = T, cs.onTertiary = contrast(T);
    cs.tertiaryContainer = kLightGrey, cs.onTertiaryContainer = contrast(kLightGrey);
    cs.surface = W, cs.surfaceTint = W, cs.surfaceContainer = W;

    // Both text themes take their titles from base.textTheme.titleLarge, so the primary text
    // theme's own title styles are not used.
    resizeBodies(t.textTheme);
    setTitles(t.textTheme, base.textTheme.titleLarge);
    resizeBodies(t.primaryTextTheme);
    setTitles(t.primaryTextTheme, base.textTheme.titleLarge);

    // App bar.
    QColor onBar = contrast(P);
    // An explicit onAppBar is used as given in light mode, and as the contrast of its grey level
    // in dark mode. Without one, the foreground contrasts with P. appBar is not greyed in either
    // mode.
    if (m_options.onAppBar) onBar = light ? *m_options.onAppBar : contrast(greyOf(*m_options.onAppBar));
    t.appBarTheme.backgroundColor = m_options.appBar.value_or(P);
    t.appBarTheme.foregroundColor = onBar;
    t.appBarTheme.centerTitle = false;
    t.appBarTheme.toolbarHeight = 56;
    // Starts from the base app bar's icon theme, or a default one, and replaces only the colour.
    // Action icons share the result.
    IconThemeData barIcons = base.appBarTheme.iconTheme.value_or(IconThemeData{});
    barIcons.color = onBar;
    t.appBarTheme.iconTheme = barIcons;
    t.appBarTheme.actionsIconTheme = barIcons;

    const ShapeBorder dialogShape = ShapeBorder::rounded(10);
    // Dialogs and date pickers share this radius-10 shape and use P instead of W as background in
    // dark mode.
    t.dialogTheme.backgroundColor = light ? W : P;
    t.dialogTheme.shape = dialogShape;

    const bool defaultShapes = m_options.withDefaultButtonShapes;
    t.elevatedButtonTheme = styleButton(base.elevatedButtonTheme, P, W, defaultShapes);
    t.filledButtonTheme = styleButton(base.filledButtonTheme, P, W, defaultShapes);

    // Edited in place on the copy, so the base background and foreground colours survive. Only
    // icon, overlay, padding, side, shape and cursor change.
    ButtonStyle& outlined = t.outlinedButtonTheme;
    outlined.iconColor = StateColor::all(P);
    outlined.overlayColor = overlayOf(P);
    outlined.padding = EdgeInsets{};
    outlined.side = BorderSide{P, 2, BorderSide::Style::solid, true};
    if (defaultShapes) {
        outlined.shape.reset();
    } else {
        outlined.shape = ShapeBorder::rounded(5);
    }
    outlined.mouseCursor = Qt::PointingHandCursor;

    ButtonStyle& text = t.textButtonTheme;
    // Text buttons read surface and onSurface from base.colorScheme, not the rewritten cs, so they
    // keep the toolkit's colours. The third state gets kDisabled.
    text.backgroundColor = StateColor::all(base.colorScheme.surface);
    text.foregroundColor = StateColor{base.colorScheme.onSurface, std::nullopt, kDisabled};
    text.iconColor = StateColor::all(base.colorScheme.onSurface);
    text.overlayColor = overlayOf(W);

    t.iconTheme.color = P;

    t.snackBarTheme.backgroundColor = P;
    TextStyle snackText = base.snackBarTheme.contentTextStyle.value_or(TextStyle{});
    snackText.color = contrast(P);
    snackText.fontSize = 12;
    t.snackBarTheme.contentTextStyle = snackText;

    t.datePickerTheme.backgroundColor = light ? W : P;
    t.datePickerTheme.shape = dialogShape;
    // Light mode clears any today foreground colour. Dark mode sets it to the contrast of W.
    if (light) {
        t.datePickerTheme.todayForegroundColor.reset();
    } else {
        t.datePickerTheme.todayForegroundColor = StateColor::all(contrast(W));
    }

    t.floatingActionButtonTheme.backgroundColor = A;
    t.floatingActionButtonTheme.foregroundColor = contrast(A);
    t.floatingActionButtonTheme.mouseCursor = Qt::PointingHandCursor;

    t.tabBarTheme.indicatorColor = A;
    t.tabBarTheme.labelColor = contrast(W);
    t.tabBarTheme.unselectedLabelColor = argb(0xFF7F7F7F);

    // The tooltip text contrasts with the same value that ToolTipBorderDecoration::all uses to
    // fill the box.
    const QColor teal = argb(0xFF009688);
    // 20 / 3 gives about 6.67 on every side.
    t.tooltipTheme.padding = EdgeInsets::all(20.0 / 3.0);
    t.tooltipTheme.decoration = ToolTipBorderDecoration::all(5);
    TextStyle tipText = base.tooltipTheme.textStyle.value_or(TextStyle{});
    tipText.color = contrast(teal);
    tipText.fontSize = 12;
    t.tooltipTheme.textStyle = tipText;

    t.popupMenuTheme.color = W;
    t.popupMenuTheme.surfaceTintColor = W;

    t.drawerTheme.backgroundColor = W;
    t.drawerTheme.shape = ShapeBorder::rectangle();
    t.dividerTheme.color = darken(W, 200);

    // Set last, once the extension list is complete.
    t.setExtensions(exts);
    return t;
}
