/*
 * Keeps the shell's cookies as program preferences: getCookie reads a stored string, with an empty
 * string when none is stored, and setCookie writes one under the same key.
 */
#include "pkg_simple_runner/src/application/application_impl.h"

#include "pkg_core_ui/src/preferences/qv_preferences.h"

QString ApplicationImpl::getCookie(const QString& key) { return QVPreferences::getString(key).value_or(QString()); }

void ApplicationImpl::setCookie(const QString& key, const QString& value) { QVPreferences::set(key, value); }
