/*
 * Keeps at most one message bar per top-level window, so every caller in the same window reaches
 * the same messenger. `of` finds the messenger through a dynamic property on the window and
 * creates it on first use. The messenger is parented to the window, so it is deleted with it.
 * `show` replaces the current bar with a new styled label at the window's bottom edge and deletes
 * it after the duration. Resize events from the window, caught by the event filter, re-place the
 * bar.
 */
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {
// Name of the window's dynamic property that holds the messenger; every lookup through `of` uses
// it.
const char kProperty[] = "mirvoSnackBarMessenger";
}

// The window as parent ties the messenger's lifetime to the window, and the filter makes the
// window's resizes reach eventFilter.
SnackBarMessenger::SnackBarMessenger(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

SnackBarMessenger& SnackBarMessenger::of(QWidget* context) {
    QWidget* window = context->window();
    // Reads null while the property is unset, which is what triggers creation on first use.
    auto* messenger = window->property(kProperty).value<QObject*>();
    if (!messenger) {
        messenger = new SnackBarMessenger(window);
        window->setProperty(kProperty, QVariant::fromValue<QObject*>(messenger));
    }
    return *static_cast<SnackBarMessenger*>(messenger);
}

void SnackBarMessenger::removeAll() {
    // m_bar is a QPointer, so after the timer has already deleted the bar it reads null and this
    // step is skipped.
    if (m_bar) m_bar->deleteLater();
    m_bar = nullptr;
}

void SnackBarMessenger::show(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background) {
    removeAll();
    auto* bar = new QLabel(text, m_window);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setWordWrap(true);
    bar->setTextFormat(Qt::PlainText);
    bar->setMargin(14);
    // Inverse of the window's colours unless the caller sets a background.
    const QColor back = background.value_or(m_window->palette().color(QPalette::WindowText));
    // The text colour is chosen to contrast with the background: white, with lightness 1.0, gives
    // black text, and black, with 0.0, gives white text.
    const QColor fore = back.lightnessF() > 0.5 ? Qt::black : Qt::white;
    bar->setStyleSheet(QStringLiteral("QLabel#snackBar { background: %1; color: %2; font-size: 12pt; }")
                           .arg(back.name(QColor::HexArgb), fore.name(QColor::HexArgb)));
    m_bar = bar;
    // Its height follows the style sheet's font: apply that before measuring.
    bar->ensurePolished();
    place();
    bar->show();
    bar->raise();
    // With the bar as the timer's context, the callback is dropped if the bar is deleted earlier
    // by removeAll, so nothing is deleted twice.
    QTimer::singleShot(duration, bar, [bar] { bar->deleteLater(); });
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
    // Passing the event on to the base filter leaves it undisturbed for the window.
    if (watched == m_window && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}

void SnackBarMessenger::place() {
    if (!m_bar) return;
    const int width = m_window->width();
    m_bar->setFixedWidth(width);
    // heightForWidth gives -1 when the height does not depend on the width; in that case the size
    // hint's height is used instead.
    const int height = m_bar->heightForWidth(width) > 0 ? m_bar->heightForWidth(width) : m_bar->sizeHint().height();
    // The y position is the window's height minus the bar's height, so the bar sits flush on the
    // bottom edge.
    m_bar->setGeometry(0, m_window->height() - height, width, height);
}
