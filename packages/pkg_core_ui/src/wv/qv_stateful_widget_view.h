#pragma once
// The view half of the screen convention. A screen is three pieces:
//
// - the declaration W: a widget holding only its configuration, which creates
//   its controller;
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

#include <QWidget>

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
