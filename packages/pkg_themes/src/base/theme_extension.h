#pragma once
// A theme's typed record of its own (a theme holds at most one per type).
// ThemeExtension holds any record type R that has
//     R lerp(const ThemeExtension* other, double t) const;
// and shares it, so copies of a theme share their records.

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

class ThemeExtension {
public:
    template <class R>
    ThemeExtension(R record) // NOLINT: implicit, so lists of records read naturally
        : m_type(typeid(R)), m_record(std::make_shared<const R>(std::move(record))),
          m_lerp([](const ThemeExtension& self, const ThemeExtension* other, double t) {
              if (!other || other->type() != self.type()) return self; // the receiver itself
              return ThemeExtension(self.as<R>()->lerp(other, t));
          }) {}

    std::type_index type() const { return m_type; }

    // The record when it is of type R, else nullptr.
    template <class R>
    const R* as() const {
        return m_type == std::type_index(typeid(R)) ? static_cast<const R*>(m_record.get()) : nullptr;
    }

    // The record's own interpolation towards other (nullptr: none). With no
    // record of the same type this gives back the very same record.
    ThemeExtension lerp(const ThemeExtension* other, double t) const { return m_lerp(*this, other, t); }

    // Both hold the very same record object.
    bool sameRecord(const ThemeExtension& other) const { return m_record == other.m_record; }

private:
    std::type_index m_type;
    std::shared_ptr<const void> m_record;
    std::function<ThemeExtension(const ThemeExtension&, const ThemeExtension*, double)> m_lerp;
};

namespace ThemeExtensionDetail {
// The record other holds when it is of type R, for the records' lerp.
template <class R>
const R* sameType(const ThemeExtension* other) {
    return other ? other->as<R>() : nullptr;
}
} // namespace ThemeExtensionDetail
