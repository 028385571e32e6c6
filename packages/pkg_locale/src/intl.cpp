/*
 * Keeps the default and system locale texts in function-local statics, created on first use.
 * Setting the default also updates QLocale's default. findSystemLocale reads the environment,
 * canonicalises the result and stores it as the system locale.
 */
#include "pkg_locale/src/intl.h"

#include <QLocale>

namespace {

std::optional<QString>& storedDefault() {
    static std::optional<QString> locale;
    return locale;
}

QString& storedSystem() {
    static QString locale = QStringLiteral("en_US");
    return locale;
}

} // namespace

namespace Intl {

std::optional<QString> defaultLocale() {
    return storedDefault();
}

void setDefaultLocale(const std::optional<QString>& locale) {
    storedDefault() = locale;
    // nullopt returns Qt's default to the system locale rather than keeping the previous setting.
    QLocale::setDefault(locale ? QLocale(*locale) : QLocale::system());
}

QString systemLocale() {
    return storedSystem();
}

void setSystemLocale(const QString& locale) {
    storedSystem() = locale;
}

QString canonicalizedLocale(const QString& locale) {
    if (locale.size() < 5) return locale;
    if (locale[2] != QLatin1Char('-') && locale[2] != QLatin1Char('_')) return locale;
    QString region = locale.mid(3);
    // "nl-be" has '-' at index 2 and region "be", giving "nl_BE". "en_US.UTF-8" keeps its region
    // "US.UTF-8" as it is, since that is longer than three characters.
    if (region.size() <= 3) region = region.toUpper();
    return locale.left(2) + QLatin1Char('_') + region;
}

QString findSystemLocale() {
    QString raw;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        raw = qEnvironmentVariable(var);
        // An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
        if (!raw.isEmpty()) break;
    }
    if (raw.isEmpty()) raw = QLocale::system().name();
    setSystemLocale(canonicalizedLocale(raw));
    return systemLocale();
}

} // namespace Intl
