#pragma once
// The theme catalogue: the light and dark theme of every QVTheme, in
// catalogue order, and the current theme, which is always Orbelt.

#include "pkg_state_management/src/qv_change_notifier.h"
#include "pkg_themes/src/base/theme_data.h"
#include "pkg_themes/src/enums/qv_theme.h"

#include <memory>
#include <utility>
#include <vector>

struct QVThemePair {
    std::shared_ptr<const ThemeData> dark;
    std::shared_ptr<const ThemeData> light;
};

class QVThemeModel : public QVChangeNotifier {
public:
    QVThemeModel();

    const std::vector<std::pair<QVTheme, QVThemePair>>& themes() const { return m_themes; }
    QVTheme theme() const { return m_theme; }
    // The pair of the current theme.
    std::shared_ptr<const ThemeData> light() const;
    std::shared_ptr<const ThemeData> dark() const;

private:
    std::vector<std::pair<QVTheme, QVThemePair>> m_themes;
    QVTheme m_theme;
};
