#include "pkg_ui_flux/src/qv_store.h"

namespace {

// Passes changes on only while the store lives: a transformer may still hold
// one back (a throttler's trailing change) when the store goes.
Stream<QVStore*> whileAlive(Stream<QVStore*> source, std::weak_ptr<const void> lifetime) {
    return Stream<QVStore*>([source, lifetime](StreamListener<QVStore*> listener) {
        listener.onData = [lifetime, onData = std::move(listener.onData)](QVStore* const& store) {
            if (!lifetime.expired() && onData) onData(store);
        };
        return source.listen(std::move(listener));
    });
}

} // namespace

QVStore::QVStore(const StreamTransformer<QVStore*, QVStore*>& transformer)
    : m_controller(false),
      m_changes(whileAlive(m_controller.stream().transform(transformer), m_lifetime).asBroadcastStream()) {}

void QVStore::trigger() { m_controller.add(this); }
