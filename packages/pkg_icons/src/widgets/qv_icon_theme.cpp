/*
 * Finds the ambient icon settings by walking up the parent widgets. QVIconTheme::of takes the
 * nearest size and the nearest colour separately, and the ambient helpers fall back to 24 and to
 * the palette highlight. A theme that gets new data asks every widget below it to lay out and
 * repaint.
 */
#include "pkg_icons/src/widgets/qv_icon_theme.h"

#include <QPalette>

QVIconTheme::QVIconTheme(QVIconThemeData data, QWidget* child, QWidget* parent)
    : SingleChildWidget(parent), m_data(std::move(data)) {
    setChild(child);
    mountIfPlaced();
}

void QVIconTheme::setData(QVIconThemeData data) {
    m_data = std::move(data);
    for (QWidget* w : findChildren<QWidget*>()) {
        w->updateGeometry();
        w->update();
    }
}

QVIconThemeData QVIconTheme::of(const QWidget* context) {
    QVIconThemeData merged;
    // The walk starts at context's parent. If an outer theme sets size 32 and an inner theme sets
    // only a colour, the result is size 32 with the inner colour. The walk stops once both fields
    // are set.
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* theme = qobject_cast<QVIconTheme*>(w)) {
            if (!merged.size) merged.size = theme->data().size;
            if (!merged.color) merged.color = theme->data().color;
            if (merged.size && merged.color) break;
        }
    }
    return merged;
}

QColor themeIconColor(const QWidget* widget) {
    // Reads the Active colour group, so the icon colour does not change when the window loses
    // focus.
    return widget->palette().color(QPalette::Active, QPalette::Highlight);
}

QColor ambientIconColor(const QWidget* widget) {
    return QVIconTheme::of(widget).color.value_or(themeIconColor(widget));
}

double ambientIconSize(const QWidget* widget) {
    return QVIconTheme::of(widget).size.value_or(24.0);
}

QVSvgIconTheme::QVSvgIconTheme(QWidget* child, QWidget* parent) : SingleChildWidget(parent) {
    setChild(child);
    mountIfPlaced();
}

const QVSvgIconTheme* QVSvgIconTheme::maybeOf(const QWidget* context) {
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* theme = qobject_cast<QVSvgIconTheme*>(w)) return theme;
    }
    return nullptr;
}
