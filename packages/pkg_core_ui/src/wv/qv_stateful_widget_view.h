#pragma once
// The view half of the screen convention. A screen is three pieces:
//
// - the declaration W: a QVStatefulWidget<C> holding only its configuration,
//   which creates its controller and hands it over with setState();
// - the controller C: owns the screen's model (a QVChangeNotifier named
//   ...Model), subscribes to events, holds the ON_ handlers, disposes the model
//   and cancels its subscriptions when it goes. Its build places a
//   QVProvider of the model (dispose flag off: the controller disposes it)
//   around the view. It reads providers (the event bus ...) in its
//   didChangeDependencies(), which the declaration hands to
//   QVProviderScope::whenPlaced(this, ...) (qv_provider_scope.h): it runs once,
//   when the screen first lives below its providers, never in a constructor;
// - the view: a QVStatefulWidgetView<W, C>, stateless, rendering the model
//   through QVConsumer and QVSelector and calling the controller's handlers.
//
// C must offer `W& widget() const`, the declaration it belongs to.

#include "pkg_state_management/src/qv_provider_scope.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The declaration's base. It owns the controller and, when it goes, deletes
// its child widgets (the view and everything below it) before the controller,
// so nothing below can reach a dead controller. (The declaration's own
// configuration members are gone by then: a view must not read them while it
// is being destroyed.)
template <typename C>
class QVStatefulWidget : public QWidget {
public:
    C& state() const { return *m_state; }

protected:
    explicit QVStatefulWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    ~QVStatefulWidget() override {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_state.reset();
    }

    // Takes the controller, shows its build() as this widget's content and,
    // when C has one, runs its didChangeDependencies() once, at the first
    // placement below the providers. Call once, from the constructor.
    void setState(std::unique_ptr<C> state) {
        m_state = std::move(state);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_state->build());
        if constexpr (requires(C& c) { c.didChangeDependencies(); }) {
            QVProviderScope::whenPlaced(this, [this] { m_state->didChangeDependencies(); });
        }
    }

private:
    std::unique_ptr<C> m_state;
};

template <typename W, typename C>
class QVStatefulWidgetView : public QWidget {
public:
    explicit QVStatefulWidgetView(C& state, QWidget* parent = nullptr) : QWidget(parent), m_state(state) {}

    // The controller that built this view.
    C& state() const { return m_state; }
    // The controller's declaration: the screen's configuration.
    W& widget() const { return m_state.widget(); }

private:
    C& m_state;
};
