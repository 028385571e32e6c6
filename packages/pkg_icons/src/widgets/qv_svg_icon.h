#pragma once
// An outline drawing, thinned to stroke width 1.6 and tinted in one colour:
// every drawn pixel takes the colour (source-in), transparent ones stay so.

#include "pkg_icons/src/assets/qv_lucide_icons_svg.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

class QVSvgIcon : public QWidget {
    Q_OBJECT

public:
    // Colour: color, else the ambient icon theme's colour, else black.
    QVSvgIcon(QVLucideIconsSvg svg, std::optional<QColor> color, double size, QWidget* parent = nullptr);

    const QVLucideIconsSvg& svg() const { return m_svg; }
    QColor effectiveColor() const;
    double iconSize() const { return m_size; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The first stroke-width="2" of the text becomes 1.6; later ones stay.
    static QString thinned(const QString& svg);
    // Draws an (already thinned) drawing into rect at the painter's device
    // pixel ratio, tinted in color.
    static void paint(QPainter* painter, const QRectF& rect, const QString& svg, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVLucideIconsSvg m_svg;
    QString m_thinned;
    std::optional<QColor> m_color;
    double m_size;
};
