#pragma once
// ReadContext::read<T>(context): the value of the nearest QVProvider<T> above
// context, without subscribing to it. Throws QVException "Provider not found: "
// and T's readable name when there is none or it holds no value.

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_state_management/src/qv_provider.h"

#include <QString>
#include <memory>
#include <typeinfo>

namespace ReadContext {

// "BusyProvider", "std::vector<int, std::allocator<int> >": the demangled name.
QString typeName(const std::type_info& type);

template <typename T>
std::shared_ptr<T> read(const QWidget* context) {
    if (auto value = QVProvider<T>::maybeOf(context)) return value;
    throw QVException(QStringLiteral("Provider not found: ") + typeName(typeid(T)));
}

} // namespace ReadContext
