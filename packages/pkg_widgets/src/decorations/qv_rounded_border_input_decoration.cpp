/*
 * Builds input frame decorations. The border has radius 5 and width 1 in a given colour. When
 * KitTheme reports a dark theme at the context, the label and general border switch to fixed light
 * greys, while the enabled border keeps the given colour.
 */
#include "pkg_widgets/src/decorations/qv_rounded_border_input_decoration.h"

#include "pkg_widgets/src/common/kit_theme.h"

QVInputBorder QVRoundedBorderInput(const QColor& color) { return QVInputBorder{color, 5, 1}; }

QVInputDecoration QVRoundedBorderInputDecoration(const QColor& color, const QWidget* context, const QString& label) {
    const bool dark = KitTheme::isDark(context);
    QVInputDecoration d;
    d.labelText = label;
    d.labelFontSize = 14;
    d.labelColor = dark ? QColor(0xDC, 0xDC, 0xDC) : color;
    d.enabledBorder = QVRoundedBorderInput(color);
    d.border = QVRoundedBorderInput(dark ? QColor(0xFA, 0xFA, 0xFA) : color);
    return d;
}
