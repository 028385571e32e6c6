/*
 * Turns a type_info into a readable name, falling back to the raw mangled name when demangling
 * fails.
 */
#include "pkg_state_management/src/read_context.h"

#include <cxxabi.h>

#include <cstdlib>

QString ReadContext::typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? QString::fromUtf8(demangled.get()) : QString::fromLatin1(type.name());
}
