#pragma once
// The application style Theme::apply installs: Fusion, drawing plain push
// buttons and line-edit frames from the theme of the widget's context, and
// in a dark theme the edge of a drop-down's open list.
// Palettes keep propagating to every widget below a themed root, also to
// widgets created later, which a style sheet would prevent.

#include <QProxyStyle>

class ThemeStyle : public QProxyStyle {
    Q_OBJECT

public:
    ThemeStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
