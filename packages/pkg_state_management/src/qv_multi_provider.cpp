/*
 * Chains the given providers so each becomes the child of the one before and the last wraps child,
 * then wraps the first as its own child.
 */
#include "pkg_state_management/src/qv_multi_provider.h"

#include "pkg_state_management/src/qv_provider.h"

namespace {
struct NullProvider {};
} // namespace

QVMultiProvider::QVMultiProvider(QList<SingleChildWidget*> providers, QWidget* child, QWidget* parent)
    : SingleChildWidget(parent) {
    // An empty list gets one placeholder provider, so first() below has something to take.
    if (providers.isEmpty()) {
        providers.append(new QVProvider<NullProvider>([](QWidget*) { return std::make_shared<NullProvider>(); }, true));
    }
    for (qsizetype i = 0; i < providers.size(); ++i) {
        providers[i]->setChild(i + 1 < providers.size() ? providers[i + 1] : child);
    }
    setChild(providers.first());
    mountIfPlaced();
}
