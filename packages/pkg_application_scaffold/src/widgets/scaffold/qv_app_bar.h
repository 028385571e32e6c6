#pragma once
// The app bar of a page: a title at the start and the action controls at the
// end, 56 high, in the theme's app-bar colours. Each action sits in a theme
// of its own: the current theme with the app bar's icon colour and, as its
// only record, a button record that shows the buttons' icons.

#include "pkg_themes/src/base/theme_data.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <vector>

class QHBoxLayout;

class QVAppBar : public QWidget {
public:
    static constexpr int kHeight = 56;

    // Takes ownership of title and actions; no actions: no action area.
    explicit QVAppBar(QWidget* title, std::vector<QWidget*> actions = {}, QWidget* parent = nullptr);

    // Unbounded width, kHeight high.
    static QSizeF preferredSize();
    QSize sizeHint() const override;

    QWidget* title() const { return m_title; }
    // The theme overrides around the actions, in order.
    const std::vector<QWidget*>& actionWrappers() const { return m_wrappers; }

    // The theme an action of `theme`'s app bar is placed in.
    static ThemeData actionTheme(const ThemeData& theme);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void followTheme();

    QWidget* m_title;
    std::vector<QWidget*> m_wrappers;
    QPointer<QWidget> m_watched;                 // where the theme in force is stored
    std::shared_ptr<const ThemeData> m_applied;  // the theme the bar last followed
    bool m_following = false;
};
