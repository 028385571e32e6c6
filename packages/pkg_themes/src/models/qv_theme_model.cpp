/*
 * Builds the catalogue model from the seven theme singletons and reports the current light and
 * dark theme. Each entry pairs a QVTheme with the shared pointers that theme's instance() hands
 * out, so every model refers to the same ThemeData objects. light() and dark() look up the current
 * key by a linear scan of the list.
 */
#include "pkg_themes/src/models/qv_theme_model.h"

#include "pkg_themes/src/themes/theme_barnex.h"
#include "pkg_themes/src/themes/theme_default.h"
#include "pkg_themes/src/themes/theme_fremko.h"
#include "pkg_themes/src/themes/theme_mirvo.h"
#include "pkg_themes/src/themes/theme_orbelt.h"
#include "pkg_themes/src/themes/theme_tolvik.h"
#include "pkg_themes/src/themes/theme_vexal.h"

namespace {

// QVThemePair declares dark before light, so dark() must come first in this aggregate.
QVThemePair pairOf(const ITheme& theme) { return QVThemePair{theme.dark(), theme.light()}; }

} // namespace

// Every theme of the catalogue is built here once, although only the current
// one is shown.
QVThemeModel::QVThemeModel()
    : m_themes{{QVTheme::Default, pairOf(ThemeDefault::instance())}, {QVTheme::Vexal, pairOf(ThemeVexal::instance())},
               {QVTheme::MIRVO, pairOf(ThemeMIRVO::instance())},     {QVTheme::Tolvik, pairOf(ThemeTolvik::instance())},
               {QVTheme::Orbelt, pairOf(ThemeOrbelt::instance())},   {QVTheme::Fremko, pairOf(ThemeFremko::instance())},
               {QVTheme::Barnex, pairOf(ThemeBarnex::instance())}},
      m_theme(QVTheme::Orbelt) {}

std::shared_ptr<const ThemeData> QVThemeModel::light() const {
    for (const auto& [key, pair] : m_themes)
        if (key == m_theme) return pair.light;
    // Reached only if m_theme had no entry in the list. The constructor lists every theme,
    // including the fixed current one, so this does not happen.
    return nullptr;
}

std::shared_ptr<const ThemeData> QVThemeModel::dark() const {
    for (const auto& [key, pair] : m_themes)
        if (key == m_theme) return pair.dark;
    return nullptr;
}
