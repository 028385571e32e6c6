/*
 * Keeps the window's light or dark mode and its stored name in step. toggleMode flips the mode,
 * writes the new name under kPreferenceKey and notifies listeners; load reads the stored name back
 * and toggles once when it differs from the current mode. themeModeName and themeModeByName
 * convert between the enum and the stored text, and the latter throws for unknown text.
 */
#include "pkg_dark_mode/src/qv_dark_mode_model.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core_ui/src/preferences/qv_preferences.h"

#include <exception>

const QString QVDarkModeModel::kPreferenceKey = QStringLiteral("theme.mode");

QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system: return QStringLiteral("system");
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    }
    return {};
}

ThemeMode themeModeByName(const QString& name) {
    // Tries the three modes in enum order and returns the first whose name matches exactly. For
    // example, "Dark" matches none and throws.
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (themeModeName(mode) == name) return mode;
    }
    throw QVException(QStringLiteral("Invalid argument (name): No enum value with that name: \"") + name +
                      QLatin1Char('"'));
}

void QVDarkModeModel::toggleMode() {
    m_mode = m_mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
    // The window follows the choice even when it cannot be remembered.
    std::exception_ptr notStored;
    // A storing failure is caught here and kept, so that notifyListeners still runs and listeners
    // see the new m_mode before the failure is rethrown.
    try {
        QVPreferences::set(kPreferenceKey, themeModeName(m_mode));
    } catch (...) {
        notStored = std::current_exception();
    }
    notifyListeners();
    if (notStored) std::rethrow_exception(notStored);
}

void QVDarkModeModel::load() {
    const std::optional<QString> stored = QVPreferences::getString(kPreferenceKey);
    if (!stored) return;
    // A stored "system" differs from light, so a light model toggles once to dark and stores
    // "dark". An unknown name throws inside themeModeByName before m_mode or the store changes.
    if (themeModeByName(*stored) != m_mode) toggleMode();
}
