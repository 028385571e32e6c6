/*
 * Holds the window's pages in a stacked layout with at most one visible page, the current route,
 * plus at most one hidden prepared page waiting for its route. pushReplacement swaps the current
 * page and deletes the old one later, and of() finds the navigator from any widget below it.
 */
#include "pkg_simple_runner/src/navigation/qv_navigator.h"

#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_state_management/src/qv_provider_scope.h"

#include <QStackedLayout>

PageBuilder routeBuilder(const RouteTable& table, const QString& route) {
    // Linear search by name; the first matching entry wins when a route is listed twice.
    for (const auto& [name, builder] : table)
        if (name == route) return builder;
    return {};
}

QVNavigator::QVNavigator(QWidget* parent) : QWidget(parent), m_stack(new QStackedLayout(this)) {
    m_stack->setContentsMargins(0, 0, 0, 0);
    navigatorKey().attach(this);
    // Dialogs and overlays opened on the window continue their look-ups here.
    QVProviderScope::setRoot(this);
}

QVNavigator::~QVNavigator() = default;

void QVNavigator::prepare(const QString& routeName, const PageBuilder& builder) {
    // The first prepared page is kept: a second prepare, for any route, is ignored until a push
    // uses or discards the first.
    if (!builder || m_prepared) return;
    QWidget* page = builder(this);
    if (!page) return;
    m_stack->addWidget(page); // not current: hidden
    page->setGeometry(contentsRect());
    // Polish, layout and a first drawing (fonts, icons) happen now instead of
    // when the page is shown.
    page->grab();
    m_prepared = page;
    m_preparedRoute = routeName;
}

void QVNavigator::pushReplacement(const QString& routeName, const PageBuilder& builder) {
    QWidget* page = nullptr;
    if (hasPrepared(routeName)) {
        page = m_prepared;
    } else {
        if (!builder) return;
        page = builder(this);
        if (!page) return;
        m_stack->addWidget(page);
    }
    // A prepared page for another route is dropped, so at most one hidden page is ever kept.
    if (m_prepared && m_prepared != page) {
        m_stack->removeWidget(m_prepared);
        m_prepared->deleteLater();
    }
    m_prepared = nullptr;
    QPointer<QWidget> old = m_page;
    m_stack->setCurrentWidget(page);
    m_page = page;
    m_route = routeName;
    if (old) {
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    emit routeChanged(routeName);
}

QVNavigator* QVNavigator::of(const QWidget* context) {
    if (auto* self = qobject_cast<QVNavigator*>(const_cast<QWidget*>(context))) return self;
    return qobject_cast<QVNavigator*>(
        QVProviderScope::findAbove(context, [](QWidget* w) { return qobject_cast<QVNavigator*>(w) != nullptr; }));
}
