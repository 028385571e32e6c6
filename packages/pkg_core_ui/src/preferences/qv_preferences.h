#pragma once
// Persistent per-user string settings.

#include <QString>
#include <optional>

class QVPreferences {
public:
    // Nothing when the key was never set. Throws std::logic_error before the
    // application object exists (no store to read from yet).
    static std::optional<QString> getString(const QString& key);
    static void set(const QString& key, const QString& value);
};
