#pragma once
// Light or dark look of the whole window, remembered under the preference
// "theme.mode" ("light" or "dark"). Created light; load() applies what is stored.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <QString>

// The toolkit's theme modes, in its order.
enum class ThemeMode { system, light, dark };

QString themeModeName(ThemeMode mode);
// Throws QVException for a text that names none of the three modes.
ThemeMode themeModeByName(const QString& name);

class QVDarkModeModel : public QVChangeNotifier {
public:
    ThemeMode mode() const { return m_mode; }

    // Light becomes dark, anything else light; stores the new name and notifies.
    // A name that cannot be stored is thrown after the listeners were told.
    void toggleMode();
    // Reads "theme.mode"; when it names another mode than the current one,
    // toggles once. Nothing stored: nothing happens. A text that names no
    // mode throws and changes nothing.
    void load();

    static const QString kPreferenceKey;

private:
    ThemeMode m_mode = ThemeMode::light;
};
