#pragma once
// QVAction<T>: a callable that hands a payload to its listeners.
//
// call(payload) runs no listener itself: it queues one microtask per listener
// registered at that moment, in registration order, so every listener runs
// right after the caller's current work, and calls are served in the order
// made. A listener added or cancelled afterwards does not change a call
// already made. The returned future finishes when all of that call's
// listeners have run; when one threw it fails with the first error in
// listener order, after all have run. Since callers do not wait for it, that
// error also goes to the uncaught-error hook.
//
// A listener belongs to an owner (QVListenerOwner): a QObject, as with a
// connection's context, or the lifetime token of a store. Once the owner is
// gone the listener is never called again, not even for a call made while it
// lived: such a delivery is dropped and counts as done. So the rule that a
// call already made reaches a listener cancelled after it holds only while the
// owner lives. Listeners that capture nothing that can die before the action
// may be registered without an owner.
//
// The same listener may be registered twice and then runs twice; each
// QVActionSubscription removes its own registration, once.
// For an action without payload use QVAction<std::monostate> and call().

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <concepts>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QVActionSubscription {
public:
    explicit QVActionSubscription(std::function<void()> removal) : m_removal(std::move(removal)) {}
    void cancel() {
        if (m_removal) m_removal();
    }

private:
    std::function<void()> m_removal;
};

// Whose death ends a listener: a QObject, or a token held by a non-QObject
// owner (QVStore::lifetime()). Default-made: no owner, lives forever.
class QVListenerOwner {
public:
    QVListenerOwner() = default;
    QVListenerOwner(const QObject* owner) : m_object(owner), m_tracked(true) {}
    QVListenerOwner(std::weak_ptr<const void> token) : m_token(std::move(token)), m_tracked(true) {}

    bool alive() const {
        if (!m_tracked) return true;
        return m_object ? true : !m_token.expired();
    }

private:
    QPointer<const QObject> m_object;
    std::weak_ptr<const void> m_token;
    bool m_tracked = false;
};

namespace detail {
// Runs each task in its own microtask; the future reports them together.
QFuture<void> runInMicrotasks(std::vector<std::function<void()>> tasks);
} // namespace detail

template <typename T>
class QVAction {
public:
    using Listener = std::function<void(const T& payload)>;

    QVAction() = default;
    QVAction(const QVAction&) = delete;
    QVAction& operator=(const QVAction&) = delete;

    // The subscription stays safe to cancel after the action is gone.
    QVActionSubscription listen(QVListenerOwner owner, Listener listener) {
        const quint64 id = m_listeners->nextId++;
        m_listeners->entries.push_back({id, std::move(owner), std::move(listener)});
        return QVActionSubscription([weak = std::weak_ptr<Listeners>(m_listeners), id] {
            if (const auto listeners = weak.lock()) {
                std::erase_if(listeners->entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }
    // A listener without an owner: only for one that captures nothing that can
    // die before the action.
    QVActionSubscription listen(Listener listener) { return listen(QVListenerOwner(), std::move(listener)); }

    QFuture<void> call(const T& payload) const {
        const auto shared = std::make_shared<const T>(payload);
        std::erase_if(m_listeners->entries, [](const Entry& e) { return !e.owner.alive(); });
        std::vector<std::function<void()>> tasks;
        tasks.reserve(m_listeners->entries.size());
        for (const Entry& e : m_listeners->entries) {
            tasks.push_back([owner = e.owner, listener = e.listener, shared] {
                if (owner.alive()) listener(*shared);
            });
        }
        return detail::runInMicrotasks(std::move(tasks));
    }
    QFuture<void> operator()(const T& payload) const { return call(payload); }

    QFuture<void> call() const
        requires std::same_as<T, std::monostate>
    {
        return call(std::monostate{});
    }
    QFuture<void> operator()() const
        requires std::same_as<T, std::monostate>
    {
        return call();
    }

private:
    struct Entry {
        quint64 id;
        QVListenerOwner owner;
        Listener listener;
    };
    struct Listeners {
        std::vector<Entry> entries;
        quint64 nextId = 1;
    };
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
};
