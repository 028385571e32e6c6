/*
 * Mounts SingleChildWidgets top-down. Construction, parent changes, polish and scope links all
 * call tryMount. It mounts a widget only once its nearest provider-scope ancestor is mounted, or,
 * with none, once its window is polished. It then runs didMount and offers a mount to each
 * unmounted widget below.
 */
#include "pkg_state_management/src/single_child_widget.h"

#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

SingleChildWidget* nearestAncestor(const QWidget* widget) {
    return qobject_cast<SingleChildWidget*>(
        QVProviderScope::findAbove(widget, [](QWidget* w) { return qobject_cast<SingleChildWidget*>(w) != nullptr; }));
}

} // namespace

SingleChildWidget::SingleChildWidget(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void SingleChildWidget::setChild(QWidget* child) {
    // Setting the same child again must not delete it.
    if (child == m_child) return;
    if (QWidget* old = m_child) {
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_child = child;
    if (!child) return;
    m_layout->addWidget(child);
    // A plain widget gets no event here that would reach what waits inside it.
    if (m_mounted) mountWaitingBelow(child);
}

void SingleChildWidget::deleteChildWidgets() {
    // Direct children only: grandchildren go with their parents.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

bool SingleChildWidget::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::ParentChange) tryMount(false);
    else if (e->type() == QEvent::Polish) tryMount(true);
    return handled;
}

void SingleChildWidget::tryMount(bool polishing) {
    if (m_mounted) return;
    const SingleChildWidget* ancestor = nearestAncestor(this);
    const bool inLiveWindow = parentWidget() && window()->testAttribute(Qt::WA_WState_Polished);
    // With an ancestor, only its mount counts; polish never overrides an unmounted ancestor.
    const bool placed = ancestor ? ancestor->isMounted() : polishing || inLiveWindow;
    if (!placed) return;
    // Set before didMount so a reentrant tryMount returns at once, and kept even when didMount
    // throws.
    m_mounted = true;
    runGuarded([this] { didMount(); });
    mountWaitingBelow(this);
}


void SingleChildWidget::mountWaitingBelow(QWidget* top) {
    // Pre-order, so every widget finds its nearest ancestor mounted first.
    QList<QPointer<SingleChildWidget>> waiting;
    if (auto* self = qobject_cast<SingleChildWidget*>(top); self && !self->isMounted()) waiting.append(self);
    for (SingleChildWidget* w : top->findChildren<SingleChildWidget*>()) {
        if (!w->isMounted()) waiting.append(w);
    }
    for (const auto& w : waiting) {
        // The QPointer skips widgets deleted by an earlier didMount. tryMount rechecks the mounted
        // flag, so a widget already mounted by a nested call is not mounted twice.
        if (w) w->tryMount(false);
    }
}
