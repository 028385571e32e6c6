#pragma once
// Where a widget stands among the providers, for look-ups and for mounting.
//
// Look-ups walk up from a widget: to its scope link when it has one (see
// link), else to its parent widget. A dialog, overlay or toast parented to the
// top-level window, which stands above the providers, would find nothing that
// way, so:
//
// - link(widget, context) makes walks from inside widget continue at context
//   (and from there upwards) instead of at widget's parent. Link a dialog or
//   overlay to the widget it is opened from, before building its content.
// - setRoot(root) names the widget below all providers (the navigator): a walk
//   that runs out at root's top-level window without having passed root
//   continues at root, once. So anything opened on the main window reaches
//   every provider of the tree even without a link.
//
// whenPlaced(widget, onPlaced) is the first-dependencies step: onPlaced runs
// once, the first time widget lives below its providers (at once if it does
// already), and never after widget is gone. Read providers there, not in a
// constructor. "Placed" means: the nearest provider-like ancestor
// (SingleChildWidget) has been mounted, or, with none above, the window has
// been polished (shown, or ensurePolished() called).
//
// All of this belongs to the user-interface thread.

#include <QWidget>

#include <functional>

namespace QVProviderScope {

void link(QWidget* widget, QWidget* context);
void setRoot(QWidget* root);
void whenPlaced(QWidget* widget, std::function<void()> onPlaced);

// The first widget above context (context itself excluded) that match accepts,
// walking links, parents and the root as described above; null when none does.
QWidget* findAbove(const QWidget* context, const std::function<bool(QWidget*)>& match);

} // namespace QVProviderScope
