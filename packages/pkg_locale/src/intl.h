#pragma once
// The process-wide locale of date and number formatting: a default locale
// that the program sets, and the system locale detected from the environment.
// Setting the default also makes it QLocale's default, so Qt's formatting
// follows it. User-interface thread only.

#include <QString>

#include <optional>

namespace Intl {

// The default locale as set, or nullopt before the first setting.
std::optional<QString> defaultLocale();
// nullopt clears it again (tests).
void setDefaultLocale(const std::optional<QString>& locale);

// The detected system locale; "en_US" until detection has run.
QString systemLocale();
void setSystemLocale(const QString& locale);

// "en-us" -> "en_US", "nl_nl" -> "nl_NL"; a region longer than three
// characters ("US.UTF-8") and texts shorter than five stay as they are.
QString canonicalizedLocale(const QString& locale);

// Detects the system locale (LC_ALL, else LC_MESSAGES, else LANG, else Qt's
// system locale), stores its canonical form as the system locale and returns it.
QString findSystemLocale();

} // namespace Intl
