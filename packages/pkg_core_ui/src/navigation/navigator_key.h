#pragma once
// The global key of the application's navigator: code without a build context
// of its own reaches the shared-object tree through its current context.

#include <QPointer>
#include <QWidget>

class NavigatorKey {
public:
    // The navigator widget, or nullptr while none is mounted (or after it is gone).
    QWidget* currentContext() const { return m_context.data(); }
    // The navigator stands below every provider, so it is also the provider
    // root: dialogs and overlays on its window reach the whole tree.
    void attach(QWidget* navigator);

private:
    QPointer<QWidget> m_context;
};

// One process-wide key, created on first use.
NavigatorKey& navigatorKey();
