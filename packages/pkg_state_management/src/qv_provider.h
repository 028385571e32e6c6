#pragma once
// QVProvider<T> offers one value of type T to every widget below it.
//
// - The value is created once, when the provider is mounted (see
//   single_child_widget.h), by create(context) with the provider itself as
//   the context, so create can read every provider above it. onCreated, when
//   given, then gets the new value. This happens before anything below the
//   provider mounts.
// - If create throws, the error is reported and the provider holds no value:
//   look-ups below find nothing (maybeOf gives null, read throws).
// - A provider never makes anything below it rebuild; consumers and selectors
//   listen to the value itself.
// - When the provider is destroyed its child widgets go first; then, with the
//   dispose flag set, a value that is a ChangeNotifier is disposed. An error
//   from that is logged at SEVERE by the logger "QVProvider" and swallowed.
//   Without the flag the value is left to whoever else owns it.
//
// Look-ups (maybeOf, ReadContext::read in read_context.h) start above the
// context and walk up (along provider-scope links, qv_provider_scope.h) to the
// nearest provider of exactly T: a provider of a subclass of T does not answer
// for T.

#include "pkg_state_management/src/change_notifier.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/single_child_widget.h"

#include <functional>
#include <memory>

class QVProviderBase : public SingleChildWidget {
    Q_OBJECT

protected:
    QVProviderBase(QWidget* parent, bool dispose) : SingleChildWidget(parent), m_dispose(dispose) {}
    // Disposes value when the dispose flag is set; logs and swallows its errors.
    void disposeValue(ChangeNotifier* value) noexcept;

private:
    bool m_dispose;
};

template <typename T>
class QVProvider final : public QVProviderBase {
public:
    using Create = std::function<std::shared_ptr<T>(QWidget* context)>;
    using OnCreated = std::function<void(const std::shared_ptr<T>& value)>;

    // child may be null (the provider is then an empty zero-size box). As a
    // layer of a QVMultiProvider the child given here is replaced.
    QVProvider(Create create, bool dispose, QWidget* child = nullptr, OnCreated onCreated = {},
               QWidget* parent = nullptr)
        : QVProviderBase(parent, dispose), m_create(std::move(create)), m_onCreated(std::move(onCreated)) {
        setChild(child);
        mountIfPlaced();
    }

    ~QVProvider() override {
        deleteChildWidgets();
        disposeValue(asChangeNotifier(m_value.get()));
    }

    // Null until created, and after a failed create.
    const std::shared_ptr<T>& value() const { return m_value; }

    // The value of the nearest provider of exactly T above context, or null.
    static std::shared_ptr<T> maybeOf(const QWidget* context) {
        if (!context) return nullptr;
        QWidget* found = QVProviderScope::findAbove(context, [](QWidget* w) { return dynamic_cast<QVProvider<T>*>(w); });
        return found ? static_cast<QVProvider<T>*>(found)->m_value : nullptr;
    }

private:
    void didMount() override {
        m_value = m_create(this);
        if (m_onCreated) m_onCreated(m_value);
    }

    Create m_create;
    OnCreated m_onCreated;
    std::shared_ptr<T> m_value;
};
