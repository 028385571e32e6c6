#pragma once
// Persistent per-user string settings.

#include <QString>
#include <optional>

class QVPreferences {
public:
    // Where the values live (QSettings, user scope), whatever the executable is called.
    static constexpr const char* organisationName = "torvak";
    static constexpr const char* applicationName = "mirvo_pelk_counter";

    // Nothing when the key was never set. Throws std::logic_error before the
    // application object exists (no store to read from yet).
    static std::optional<QString> getString(const QString& key);
    static void set(const QString& key, const QString& value);
};
