#pragma once

#include "pkg_ui_flux/src/qv_action.h"
#include "pkg_ui_flux/src/qv_store.h"

namespace QVFluxStoreTriggerExtension {

// Binds handler to action: each payload is handed to handler, then the store
// triggers a change. The binding lives as long as the store: a payload still
// queued when the store goes is dropped.
template <typename T, typename Handler>
QVActionSubscription triggerOnActionV2(QVStore& store, QVAction<T>& action, Handler handler) {
    return action.listen(store.lifetime(), [&store, handler = std::move(handler)](const T& payload) {
        handler(payload);
        store.trigger();
    });
}

} // namespace QVFluxStoreTriggerExtension
