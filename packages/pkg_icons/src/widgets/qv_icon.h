#pragma once
// One icon of QVIcons: its outline drawing when it has one (a QVSvgIcon
// look), else its glyph of the glyph table.
//
// Size: size, else the ambient icon theme's, else 24. Colour: color, else
// the ambient icon colour (qv_icon_theme.h). Drawn as vectors at paint time,
// so it stays crisp at any device pixel ratio; a palette or theme change
// repaints it.

#include "pkg_icons/src/assets/qv_icon_data.h"
#include "pkg_icons/src/enums/qv_icons.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

class QPainter;

class QVIcon : public QWidget {
    Q_OBJECT

public:
    explicit QVIcon(QVIcons icon, std::optional<QColor> color = std::nullopt, std::optional<double> size = std::nullopt,
                    QWidget* parent = nullptr);

    QVIcons icon() const { return m_icon; }
    void setIcon(QVIcons icon);
    const std::optional<QColor>& color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    const std::optional<double>& iconSize() const { return m_size; }
    void setIconSize(std::optional<double> size);

    double effectiveSize() const;
    QColor effectiveColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The glyph the glyph table holds for icon.
    static QVIconData iconData(QVIcons icon);
    // Draws icon into rect (a square) in color, at the painter's device pixel ratio.
    static void paint(QPainter* painter, const QRectF& rect, QVIcons icon, const QColor& color,
                      Qt::LayoutDirection direction = Qt::LeftToRight);
    // icon as a QIcon for buttons and actions, drawn anew at every size and
    // pixel ratio; the disabled mode is drawn at half opacity.
    static QIcon toQIcon(QVIcons icon, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QVIcons m_icon;
    std::optional<QColor> m_color;
    std::optional<double> m_size;
};
