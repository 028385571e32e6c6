#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace PlatformUtil {

// USER, else USERNAME, else the variable named "%username%"; computed once per thread.
const std::optional<QString>& username();

// The same rule over any environment lookup (nothing when a variable is unset).
std::optional<QString> usernameFrom(const std::function<std::optional<QString>(const char*)>& lookup);

// The running system's name for log headers and usage records: "macos",
// "windows", "linux", else the kernel's name.
QString operatingSystemName();

} // namespace PlatformUtil
