#pragma once
// Reading the contrast of text off a window's pixels: within an area, the
// colour most pixels have is what the text stands on, and the pixel that
// stands out most from it is the text's own colour (where a glyph covers a
// pixel whole).

#include "pkg_core_ui/src/extensions/color_extension.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <string>

struct TextContrast {
    QColor ink, background;
    double ratio() const { return ColorExtension::contrastRatio(ink, background); }
    std::string describe() const {
        return (ink.name() + " on " + background.name()).toStdString() + " reads " + std::to_string(ratio());
    }
};

inline TextContrast textContrastIn(const QImage& img, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[img.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    TextContrast m{QColor::fromRgb(commonest), QColor::fromRgb(commonest)};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c = QColor::fromRgb(it.key());
        if (ColorExtension::contrastRatio(c, m.background) > m.ratio()) m.ink = c;
    }
    return m;
}

// Where w lies in root's pixels.
inline QRect areaIn(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }
