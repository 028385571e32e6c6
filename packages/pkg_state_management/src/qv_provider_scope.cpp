/*
 * Keeps the scope links and the root in static state and walks them for provider look-ups and
 * mounting. link records a widget's target, drops it when the widget is destroyed, and mounts
 * whatever now waits below. findAbove follows a live link, else the parent, and jumps once from
 * the root's window to the root. whenPlaced plants a hidden probe child that mounts like any
 * SingleChildWidget and fires its callback then.
 */
#include "pkg_state_management/src/qv_provider_scope.h"

#include "pkg_state_management/src/single_child_widget.h"

#include <QHash>
#include <QPointer>

namespace {

QHash<const QWidget*, QPointer<QWidget>>& links() {
    static QHash<const QWidget*, QPointer<QWidget>> map;
    return map;
}

QPointer<QWidget>& root() {
    static QPointer<QWidget> r;
    return r;
}

bool isAncestorOrSelf(const QWidget* candidate, const QWidget* of) {
    for (const QWidget* w = of; w; w = w->parentWidget()) {
        if (w == candidate) return true;
    }
    return false;
}

// Marks its parent's first placement; gone once it has fired.
class PlacementProbe final : public SingleChildWidget {
public:
    PlacementProbe(QWidget* parent, std::function<void()> onPlaced)
        : SingleChildWidget(parent), m_onPlaced(std::move(onPlaced)) {
        setObjectName(QStringLiteral("qv_placement_probe"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        mountIfPlaced();
    }

private:
    void didMount() override {
        // Deleted later, not now: tryMount still uses this widget after didMount returns.
        deleteLater();
        // Cleared before the call, so the callback runs at most once.
        const auto onPlaced = std::exchange(m_onPlaced, nullptr);
        onPlaced();
    }

    std::function<void()> m_onPlaced;
};

} // namespace

void QVProviderScope::link(QWidget* widget, QWidget* context) {
    if (!widget) return;
    auto& map = links();
    // Connects the cleanup once per widget, so relinking does not stack handlers.
    if (!map.contains(widget)) {
        QObject::connect(widget, &QObject::destroyed, [widget] { links().remove(widget); });
    }
    map.insert(widget, context);
    // What waited below widget for a placement may have one now.
    SingleChildWidget::mountWaitingBelow(widget);
}

void QVProviderScope::setRoot(QWidget* widget) { root() = widget; }

void QVProviderScope::whenPlaced(QWidget* widget, std::function<void()> onPlaced) {
    if (widget && onPlaced) new PlacementProbe(widget, std::move(onPlaced));
}

QWidget* QVProviderScope::findAbove(const QWidget* context, const std::function<bool(QWidget*)>& match) {
    QWidget* const r = root();
    // No jump for a walk that starts above the root: it would come back to
    // where it started.
    bool mayJump = r && context && !isAncestorOrSelf(context, r);
    int steps = 0;
    for (const QWidget* w = context; w && ++steps < 100000;) { // a linked cycle ends too
        QWidget* next = nullptr;
        const auto link = links().constFind(w);
        // A link whose target has been destroyed falls back to the parent.
        if (link != links().constEnd() && *link) next = *link;
        else next = w->parentWidget();
        // Example: a dialog parented to the main window runs out at that window and continues at
        // the root.
        if (!next && mayJump && w == r->window()) next = r;
        if (!next) return nullptr;
        if (next == r) mayJump = false;
        if (match(next)) return next;
        w = next;
    }
    return nullptr;
}
