#pragma once
// The ambient icon theme: size and colour that icons below take when they
// are given none. Themes nest; each field comes from the nearest theme that
// sets it. Without any, the size is 24 and the colour the window's theme
// colour for icons (see ambientIconColor).

#include "pkg_state_management/src/single_child_widget.h"

#include <QColor>

#include <optional>

struct QVIconThemeData {
    std::optional<double> size;
    std::optional<QColor> color;
};

class QVIconTheme : public SingleChildWidget {
    Q_OBJECT

public:
    explicit QVIconTheme(QVIconThemeData data, QWidget* child = nullptr, QWidget* parent = nullptr);

    const QVIconThemeData& data() const { return m_data; }
    // Repaints the icons below.
    void setData(QVIconThemeData data);

    // The merged theme of the nearest QVIconTheme ancestors of context (not context itself).
    static QVIconThemeData of(const QWidget* context);

protected:
    void didMount() override {}

private:
    QVIconThemeData m_data;
};

// The icon colour of the window's theme: the theme is applied as the
// window's palette, whose highlight role carries its primary colour.
QColor themeIconColor(const QWidget* widget);
// The ambient icon theme's colour, else themeIconColor.
QColor ambientIconColor(const QWidget* widget);
// The ambient icon theme's size, else 24.
double ambientIconSize(const QWidget* widget);

// A theme for outline icons that QVSvgIcon looks for; none is placed in this
// program and what it holds is not used.
class QVSvgIconTheme : public SingleChildWidget {
    Q_OBJECT

public:
    explicit QVSvgIconTheme(QWidget* child = nullptr, QWidget* parent = nullptr);
    static const QVSvgIconTheme* maybeOf(const QWidget* context);

protected:
    void didMount() override {}
};
