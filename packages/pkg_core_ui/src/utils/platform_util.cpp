/*
 * Finds the user name by asking an environment lookup for three variables in a fixed order,
 * keeping the result once per thread, and picks the system name from compile-time platform macros.
 */
#include "pkg_core_ui/src/utils/platform_util.h"

#include <QSysInfo>
#include <QtGlobal>

namespace PlatformUtil {

std::optional<QString> usernameFrom(const std::function<std::optional<QString>(const char*)>& lookup) {
    // The first variable that is set wins, even when its value is empty, because the lookup only
    // returns nothing for an unset variable.
    for (const char* name : {"USER", "USERNAME", "%username%"}) {
        if (auto value = lookup(name)) return value;
    }
    return std::nullopt;
}

const std::optional<QString>& username() {
    // A thread_local value is filled on that thread's first call, so later changes to the
    // environment stay unseen there.
    thread_local const std::optional<QString> name = usernameFrom([](const char* var) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(var)) return std::nullopt;
        return qEnvironmentVariable(var);
    });
    return name;
}

} // namespace PlatformUtil

QString PlatformUtil::operatingSystemName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}
