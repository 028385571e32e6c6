/*
 * Implements localisation scopes on widgets. apply attaches a LocalizationsScope child to a root
 * widget, holding the locale and one loaded set per type, and lookups walk up the parent chain to
 * the nearest widget that carries a scope. Sets are stored type-erased as shared_ptr<const void>,
 * keyed by type_index. Loaded sets are cached per type and locale name, so a later apply reuses
 * them unless the delegate asks to reload. After updating the scope, apply either changes the
 * root's locale or resends LocaleChange down the tree so widgets reread their sets.
 */
#include "pkg_locale/src/localizations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <map>
#include <utility>

namespace {

// Lives as a QObject child of the scope's root widget, so it goes with it.
class LocalizationsScope final : public QObject {
public:
    // Parenting to root means the scope is deleted together with the widget.
    explicit LocalizationsScope(QWidget* root) : QObject(root) {}

    QLocale locale;
    // The sets of the current locale, by type.
    std::map<std::type_index, std::shared_ptr<const void>> current;
    // Every set loaded so far, kept so references handed out stay valid.
    std::map<std::pair<std::type_index, QString>, std::shared_ptr<const void>> loaded;
};

// Only direct children are searched, and the first scope found is used.
LocalizationsScope* scopeOn(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (auto* scope = dynamic_cast<LocalizationsScope*>(child)) return scope;
    }
    return nullptr;
}

// Follows Qt's own propagation: children with their own locale, and separate windows that do not
// propagate, are skipped.
void sendLocaleChange(QWidget* widget) {
    QEvent event(QEvent::LocaleChange);
    QCoreApplication::sendEvent(widget, &event);
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->testAttribute(Qt::WA_SetLocale)) continue;
        if (w->isWindow() && !w->testAttribute(Qt::WA_WindowPropagation)) continue;
        sendLocaleChange(w);
    }
}

} // namespace

// Accepts exactly the languages that lookupPkgLocaleText can build.
bool LocalizationsDelegateBase::isSupported(const QLocale& locale) const {
    const QString code = Localizations::languageCode(locale);
    return code == QLatin1String("en") || code == QLatin1String("nl");
}

namespace Localizations {

QString currentLanguageCode(const QString& code) {
    if (code == QLatin1String("iw")) return QStringLiteral("he");
    if (code == QLatin1String("in")) return QStringLiteral("id");
    if (code == QLatin1String("ji")) return QStringLiteral("yi");
    if (code == QLatin1String("mo")) return QStringLiteral("ro");
    return code;
}

QString languageCode(const QLocale& locale) {
    return currentLanguageCode(QLocale::languageToCode(locale.language(), QLocale::ISO639Part1));
}

void apply(QWidget* root, const QLocale& locale, const LocalizationsDelegates& delegates) {
    LocalizationsScope* scope = scopeOn(root);
    // Load everything first: a failing delegate leaves the scope as it was.
    std::map<std::type_index, std::shared_ptr<const void>> sets;
    std::vector<std::pair<std::pair<std::type_index, QString>, std::shared_ptr<const void>>> fresh;
    for (const auto& delegate : delegates) {
        // Null delegates, unsupported locales and later delegates for a type already handled are
        // skipped. A type can therefore be absent from current, and lookUp then returns nullptr.
        if (!delegate || sets.count(delegate->type()) || !delegate->isSupported(locale)) continue;
        auto key = std::make_pair(delegate->type(), locale.name());
        std::shared_ptr<const void> set;
        // The key uses locale.name(), so "en_US" and "en_GB" are cached and loaded separately.
        if (scope && !delegate->shouldReload()) {
            if (auto it = scope->loaded.find(key); it != scope->loaded.end()) set = it->second;
        }
        if (!set) {
            set = delegate->loadErased(locale);
            fresh.emplace_back(key, set);
        }
        sets.emplace(delegate->type(), std::move(set));
    }
    // The scope is created and changed only after every load has succeeded.
    if (!scope) scope = new LocalizationsScope(root);
    // loaded only grows, so references handed out earlier stay valid while the root widget lives.
    for (auto& [key, set] : fresh) scope->loaded[key] = set;
    scope->current = std::move(sets);
    scope->locale = locale;
    // When root already has this locale set explicitly, setLocale would send no LocaleChange. The
    // event is therefore sent by hand so widgets pick up the new sets.
    if (root->locale() == locale && root->testAttribute(Qt::WA_SetLocale)) {
        sendLocaleChange(root);
    } else {
        root->setLocale(locale);
    }
}

QWidget* scopeWidgetOf(const QWidget* context) {
    for (auto* w = const_cast<QWidget*>(context); w; w = w->parentWidget()) {
        if (scopeOn(w)) return w;
    }
    return nullptr;
}

std::optional<QLocale> localeOf(const QWidget* context) {
    if (QWidget* w = scopeWidgetOf(context)) return scopeOn(w)->locale;
    return std::nullopt;
}

namespace detail {

// Returns nullptr both when no scope exists above context and when the scope holds no set of this
// type.
const void* lookUp(const QWidget* context, std::type_index type) {
    QWidget* w = scopeWidgetOf(context);
    if (!w) return nullptr;
    const auto& current = scopeOn(w)->current;
    auto it = current.find(type);
    return it == current.end() ? nullptr : it->second.get();
}

} // namespace detail
} // namespace Localizations
