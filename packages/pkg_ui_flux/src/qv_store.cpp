#include "pkg_ui_flux/src/qv_store.h"

QVStore::QVStore(const StreamTransformer<QVStore*, QVStore*>& transformer)
    : m_controller(false), m_changes(m_controller.stream().transform(transformer).asBroadcastStream()) {}

void QVStore::trigger() { m_controller.add(this); }
