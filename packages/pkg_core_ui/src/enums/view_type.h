#pragma once
// The ways a label can be drawn; `form` is the one the program uses.

#include <QString>

enum class ViewType { form, header, title, subtitle, caption, value };

namespace ViewTypeInfo {

inline QString name(ViewType t) {
    switch (t) {
    case ViewType::form: return QStringLiteral("form");
    case ViewType::header: return QStringLiteral("header");
    case ViewType::title: return QStringLiteral("title");
    case ViewType::subtitle: return QStringLiteral("subtitle");
    case ViewType::caption: return QStringLiteral("caption");
    case ViewType::value: break;
    }
    return QStringLiteral("value");
}

inline QString toString(ViewType t) { return QStringLiteral("ViewType.") + name(t); }

} // namespace ViewTypeInfo
