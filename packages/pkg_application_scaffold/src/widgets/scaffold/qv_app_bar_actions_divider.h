#pragma once
// The thin vertical line between app-bar actions: 20 wide, 1 thick, 10 short
// of the top and the bottom, in the theme's divider colour (light schemes) or
// black or white, whichever stands out more from it (dark schemes).

#include "pkg_themes/src/base/theme_data.h"

#include <QWidget>

class QVAppBarActionsDivider : public QWidget {
public:
    static constexpr int kWidth = 20;
    static constexpr int kThickness = 1;
    static constexpr int kIndent = 10;
    static constexpr QRgb kFallbackColor = 0x64BDBDBD;

    explicit QVAppBarActionsDivider(QWidget* parent = nullptr);

    static QColor colorFor(const ThemeData& theme);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
};
