#include "pkg_core_ui/src/preferences/qv_preferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <stdexcept>

namespace {

QSettings store() {
    if (!QCoreApplication::instance()) {
        throw std::logic_error("Bad state: the preference store is not available before the application starts");
    }
    // Fixed names, not the application's: renaming the executable or giving
    // the program a display name must not lose what the user set.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QVPreferences::organisationName,
                     QVPreferences::applicationName);
}

} // namespace

std::optional<QString> QVPreferences::getString(const QString& key) {
    const QVariant value = store().value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

void QVPreferences::set(const QString& key, const QString& value) {
    QSettings settings = store();
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error("Cannot store the preference " + key.toStdString());
    }
}
