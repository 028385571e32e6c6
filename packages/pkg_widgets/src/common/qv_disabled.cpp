#include "pkg_widgets/src/common/qv_disabled.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

QVDisabled::QVDisabled(QWidget* child, bool disabled, QWidget* parent) : QWidget(parent), m_disabled(disabled) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void QVDisabled::setChild(QWidget* child) {
    if (m_child == child) return;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    m_dims = false;
    if (child) layout()->addWidget(child);
    refresh();
}

void QVDisabled::setDisabled(bool disabled) {
    if (m_disabled == disabled) return;
    m_disabled = disabled;
    refresh();
}

bool QVDisabled::insideDimmedSubtree(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* d = qobject_cast<const QVDisabled*>(p); d && d->m_dims) return true;
    }
    return false;
}

double QVDisabled::effectiveOpacity() const {
    double opacity = m_dims ? 0.5 : 1.0;
    for (const QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (const auto* d = qobject_cast<const QVDisabled*>(p); d && d->m_dims) opacity *= 0.5;
    }
    return opacity;
}

void QVDisabled::refresh() {
    const bool dims = m_disabled && !insideDimmedSubtree(this);
    if (m_child) {
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents, m_disabled);
        if (dims != m_dims) {
            if (dims) {
                auto* effect = new QGraphicsOpacityEffect(m_child);
                effect->setOpacity(0.5);
                m_child->setGraphicsEffect(effect);
            } else {
                m_child->setGraphicsEffect(nullptr);
            }
        }
    }
    const bool changed = dims != m_dims;
    m_dims = m_child ? dims : false;
    // Layers below depend on this one: a dimmed ancestor makes them drop theirs.
    if (changed) {
        for (QVDisabled* below : findChildren<QVDisabled*>()) below->refresh();
    }
}

bool QVDisabled::event(QEvent* e) {
    // An ancestor that moved brings this one under or out of a dimmed part
    // without telling it; every move hides the moved widget, so the next show
    // reaches this one before it is drawn again.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) refresh();
    return QWidget::event(e);
}
