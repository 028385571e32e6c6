#pragma once
// The light/dark switch of the app bar: the icon of the mode a tap switches
// to (the moon while light, the sun while dark), 24 high with 12 to its right.

#include <QWidget>

class QVDarkModeToggleButton : public QWidget {
    Q_OBJECT

public:
    explicit QVDarkModeToggleButton(QWidget* parent = nullptr);

    static constexpr double kIconSize = 24;
    static constexpr int kRightPadding = 12;
};
