#pragma once
// QVStore: state that changes only in answer to actions and then announces
// itself with trigger() on its change stream.
//
// The change stream is the store's triggers passed through the transformer
// given at construction (the log store gives a throttler), shared by any
// number of listeners. Triggers are delivered from microtasks; a trigger
// while nobody listens is dropped, so an unheard store keeps nothing.

#include "pkg_state_management/src/stream.h"

class QVStore {
public:
    // The store's only constructor: withTransformer.
    explicit QVStore(const StreamTransformer<QVStore*, QVStore*>& transformer);
    QVStore(const QVStore&) = delete;
    QVStore& operator=(const QVStore&) = delete;
    virtual ~QVStore() = default;

    void trigger();
    Stream<QVStore*> changes() const { return m_changes; }

    // Expires when the store is destroyed: the owner of listeners that
    // capture the store (QVAction::listen).
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
    StreamController<QVStore*> m_controller;
    Stream<QVStore*> m_changes;
};
