#pragma once
// A localisation scope: the text sets of one widget subtree, loaded for one
// locale by the registered delegates.
//
//   Localizations::apply(root, QLocale("nl_NL"), {PkgLocaleText::delegate(), ...});
//   const PkgLocaleText& texts = Localizations::of<PkgLocaleText>(widget);
//
// apply() loads, per delegate type, the text set of the locale (the first
// delegate of a type that supports the locale wins), then sets root's locale.
// Qt sends QEvent::LocaleChange to root and every child widget that has no
// locale of its own, so widgets refetch their texts in changeEvent. When
// root already had that locale the event is sent to the same widgets anyway,
// so a new set of delegates shows at once. Top-level windows parented below
// root (dialogs) only get the event with Qt::WA_WindowPropagation.
//
// Loaded sets stay alive as long as the scope (root), one per type and
// locale, so a reference from of() never dangles while root lives; a
// delegate whose shouldReload() is true is asked again on every apply.

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_state_management/src/read_context.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

class LocalizationsDelegateBase {
public:
    virtual ~LocalizationsDelegateBase() = default;

    // The text-set type this delegate loads.
    virtual std::type_index type() const = 0;
    // Language "en" or "nl", after mapping deprecated language codes.
    virtual bool isSupported(const QLocale& locale) const;
    virtual bool shouldReload() const { return false; }
    // The text set as an opaque pointer; see LocalizationsDelegate<T>::load.
    virtual std::shared_ptr<const void> loadErased(const QLocale& locale) const = 0;
};

template <class T>
class LocalizationsDelegate : public LocalizationsDelegateBase {
public:
    virtual std::shared_ptr<const T> load(const QLocale& locale) const = 0;

    std::type_index type() const final { return typeid(T); }
    std::shared_ptr<const void> loadErased(const QLocale& locale) const final { return load(locale); }
};

using LocalizationsDelegates = std::vector<std::shared_ptr<const LocalizationsDelegateBase>>;

namespace Localizations {

// The ISO 639-1 code of locale's language with deprecated codes replaced
// (iw->he, in->id, ji->yi, mo->ro); "" for a language without one.
QString languageCode(const QLocale& locale);
QString currentLanguageCode(const QString& code);

// Loads the text sets of locale into root's scope (made on first use) and
// sets root's locale. Errors of a delegate propagate; nothing is changed then.
void apply(QWidget* root, const QLocale& locale, const LocalizationsDelegates& delegates);

// The widget that holds the nearest scope at or above context, or null.
// Every look-up walks the tree here only.
QWidget* scopeWidgetOf(const QWidget* context);

// The locale of the nearest scope, or nullopt without one.
std::optional<QLocale> localeOf(const QWidget* context);

namespace detail {
// The loaded set of type in the nearest scope, or null.
const void* lookUp(const QWidget* context, std::type_index type);
} // namespace detail

// The text set T of the nearest scope at or above context. Throws QVException
// when no scope is there or it loaded no T for its locale.
template <class T>
const T& of(const QWidget* context) {
    if (const void* set = detail::lookUp(context, typeid(T))) return *static_cast<const T*>(set);
    throw QVException(QStringLiteral("No localizations of ") + ReadContext::typeName(typeid(T)) +
                      QStringLiteral(" found above this widget: wrap it in a scope made by "
                                     "Localizations::apply with a delegate for that type"));
}

template <class T>
const T* maybeOf(const QWidget* context) {
    return static_cast<const T*>(detail::lookUp(context, typeid(T)));
}

} // namespace Localizations
