/*
 * Builds the runner page: a painted frame with the live log above a bar that holds the step trail
 * and the Abort and Start buttons, plus a fading toast label for error messages. The constructor
 * wires the buttons to the controller's ON_Abort and ON_Process and points the controller's
 * showToast at this view. attach then reads the busy and valid providers and listens to five
 * notifiers. Each notification goes through scheduleRefresh, which merges a burst into one
 * microtask that runs refresh. A shared alive flag makes that microtask do nothing once the view
 * is gone.
 */
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"

#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QStyleHints>
#include <QVBoxLayout>

namespace {

const QColor kAbortColour(0xED, 0x2E, 0x1C);
const QColor kStartColour(0x19, 0x87, 0x54);
const QColor kToastColour(0xDC, 0x35, 0x45);
// Corner radius shared by the frame's border and the toast's box.
constexpr qreal kRadius = 5;

// The frame around the log and the bottom bar: a 1-unit border in the
// primary colour with corners rounded 5, the log on the dialog background
// (else the surface colour), a 1-unit line, and the bar on the primary
// colour at alpha 0.28. Painted from the theme, so no style sheet keeps the
// theme's palette from the widgets inside.
class RunnerFrame : public QWidget {
public:
    RunnerFrame(QWidget* parent) : QWidget(parent) {}
    QWidget* log = nullptr;
    QWidget* bar = nullptr;

protected:
    // Colours are read from the theme at each paint, so a theme change needs only a repaint. bar
    // must be set before the first paint; the constructor sets it at its very end.
    void paintEvent(QPaintEvent*) override {
        const ThemeData& theme = Theme::of(this);
        const QColor primary = theme.colorScheme.primary;
        const QColor barColour = WorkerRunnerView::barColour(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-unit inset puts the 1-unit pen on whole pixels inside the widget instead of
        // straddling its edge.
        const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(outer, kRadius, kRadius);
        p.save();
        // Clipping keeps the three fills inside the rounded corners. Restoring before the border
        // is drawn keeps the pen unclipped.
        p.setClipPath(shape);
        // For a bar whose top is at y 300, the log background fills rows 0 to 298, the line is row
        // 299 and the bar colour runs from 300 down. The column's spacing of 1 leaves exactly that
        // one row.
        const int lineY = bar->geometry().top() - 1;
        p.fillRect(QRectF(0, 0, width(), lineY), theme.dialogTheme.backgroundColor.value_or(theme.colorScheme.surface));
        p.fillRect(QRectF(0, lineY, width(), 1), primary);
        p.fillRect(QRectF(0, lineY + 1, width(), height() - lineY - 1), barColour);
        p.restore();
        p.setPen(QPen(primary, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    void changeEvent(QEvent* event) override {
        // Repaint when the palette or style changes, since every colour is taken at paint time.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
        QWidget::changeEvent(event);
    }
};

} // namespace

// The toast is parented to the host window rather than the view and ignores the mouse, so clicks
// reach whatever lies below it.
WorkerRunnerToast::WorkerRunnerToast(const QString& message, QWidget* host) : QLabel(message, host) {
    setObjectName(QStringLiteral("workerRunnerToast"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(false);
    setContentsMargins(10, 10, 10, 10);
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::Normal);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_effect);
    // Drives the "progress" property from 0 to 1 over kEnterMs; each step goes through
    // setProgress.
    m_entry = new QPropertyAnimation(this, "progress", this);
    m_entry->setStartValue(0.0);
    m_entry->setEndValue(1.0);
    m_entry->setDuration(kEnterMs);
    // Width is capped at the host's width less 100, with a floor of 100: an 800-wide host allows
    // 700, a 150-wide host allows 100. adjustSize then fixes the size before the first placement.
    setMaximumWidth(std::max(100, host->width() - 100));
    adjustSize();
    setProgress(0);
}

// raise puts the toast above siblings created before it in the window.
void WorkerRunnerToast::present() {
    show();
    raise();
    m_entry->start();
}

void WorkerRunnerToast::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, kToastColour);
    // The painter is ended before QLabel paints the text over the box, since a widget can have
    // only one active painter.
    p.end();
    QLabel::paintEvent(event);
}

qreal WorkerRunnerToast::opacity() const { return m_effect->opacity(); }

void WorkerRunnerToast::setProgress(qreal t) {
    m_progress = t;
    // Worked through: t 0 gives opacity 0.2 at y 70 (kTop plus kRise). t 0.5 gives 0.7 at y 60.
    // From t 0.8 the opacity stays at 1, and t 1 lands at y 50.
    m_effect->setOpacity(std::min<qreal>(1.0, 0.2 + t));
    const int x = parentWidget() ? (parentWidget()->width() - width()) / 2 : 0;
    move(x, kTop + qRound((1 - t) * kRise));
}

// Blends by hand: at white page (1,1,1) and primary (0,0,1) each channel is under + (over − under)
// × 0.28, giving (0.72, 0.72, 1). The frame and the trail both use it, so they match.
QColor WorkerRunnerView::barColour(const QWidget* context) {
    // The primary colour at alpha 0.28 over the page, as one opaque colour.
    const QColor page = KitTheme::pageBackground(context);
    const QColor primary = Theme::of(context).colorScheme.primary;
    auto mix = [](float under, float over) { return under + (over - under) * 0.28f; };
    return QColor::fromRgbF(mix(page.redF(), primary.redF()), mix(page.greenF(), primary.greenF()),
                            mix(page.blueF(), primary.blueF()));
}

WorkerRunnerView::WorkerRunnerView(WorkerRunnerController& state) : QVStatefulWidgetView(state) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 20);
    auto* frame = new RunnerFrame(this);
    frame->setObjectName(QStringLiteral("workerRunnerFrame"));
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    // Inside the border; the bar's line is the one unit above the bar.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);

    // The log shows the model's store, shared with other runners, uncapped at first; refresh caps
    // it while a job runs.
    m_log = new QVLogViewer(&state.model()->store(), QVLogViewer::all, 10, frame);
    m_log->setObjectName(QStringLiteral("workerRunnerLog"));
    // The frame paints the log's background with its rounded corners.
    m_log->setAutoFillBackground(false);
    m_log->container()->setAutoFillBackground(false);
    m_log->viewport()->setAutoFillBackground(false);
    m_log->container()->widget()->setAutoFillBackground(false);
    column->addWidget(m_log, 1);

    auto* bar = new QWidget(frame);
    bar->setObjectName(QStringLiteral("workerRunnerBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(20);
    m_trail = new BreadCrumbTrail(bar);
    m_trail->setObjectName(QStringLiteral("workerRunnerTrail"));
    // The trail gets a function, not a colour, so it picks up the current theme whenever it asks.
    m_trail->setBackdrop([this] { return barColour(this); });
    row->addWidget(m_trail, 1, Qt::AlignVCenter);
    row->addStretch(0);

    // m_abortShown starts when refresh first sees an abort port. A press within the double-click
    // interval after that is dropped.
    m_abort = new QVFilledButton(
        {.onPressed =
             [this] {
                 // Abort takes Start's place: the second click of a double click on Start is no abort.
                 if (m_abortShown.isValid() &&
                     m_abortShown.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
                     return;
                 this->state().ON_Abort();
             },
         .label = [this] { return SimpleRunnerText::of(this)->abortProcessing(); },
         .color = kAbortColour,
         .iconSize = 24,
         .padding = QMargins(20, 0, 20, 0)},
        bar);
    m_abort->setObjectName(QStringLiteral("workerRunnerAbort"));
    row->addWidget(m_abort);
    m_start = new QVFilledButton(
        {.onPressed =
             [this] {
                 // The form state and the queue are read when Start is pressed, not when the
                 // button is built.
                 this->state().ON_Process(widget().formState(this), ReadContext::read<QueueProvider>(this));
             },
         .label = [this] { return startLabel(); },
         .color = kStartColour,
         .iconSize = 24,
         .padding = QMargins(20, 0, 20, 0)},
        bar);
    m_start->setObjectName(QStringLiteral("workerRunnerStart"));
    row->addWidget(m_start);
    column->addWidget(bar);

    frame->log = m_log;
    frame->bar = bar;

    // Lets the controller raise a toast here; the destructor clears it again.
    state.showToast = [this](const QString& message) { showToast(message); };
}

// alive is cleared first so a pending refresh microtask returns untouched. The timer goes before
// the toast so its callback cannot fire. The toast belongs to the window, so it is deleted by
// hand.
WorkerRunnerView::~WorkerRunnerView() {
    *m_alive = false;
    m_toastTimer.reset();
    if (m_toast) delete m_toast.data();
    state().showToast = nullptr;
    // Each listener is removed by the id stored in attach, so no notifier calls into the freed
    // view.
    for (auto& [notifier, id] : m_listening) notifier->removeListener(id);
}

QString WorkerRunnerView::startLabel() const {
    const auto text = SimpleRunnerText::of(this);
    // While busy, Start reads the processing text, else the start text.
    return widget().busy() ? text->processing() : text->startProcessing();
}

// Until this runs, m_busy and m_valid are null and refresh does nothing. Each notifier is kept
// with its listener id so the destructor can unsubscribe.
void WorkerRunnerView::attach() {
    m_busy = ReadContext::read<BusyProvider>(this);
    m_valid = ReadContext::read<MyFormIsValidProvider>(this);
    const std::shared_ptr<ChangeNotifier> notifiers[] = {
        widget().formState(this), m_busy, ReadContext::read<QueueProvider>(this), m_valid,
        state().model()};
    for (const auto& n : notifiers) m_listening.emplace_back(n, n->addListener([this] { scheduleRefresh(); }));
    // An immediate pass so the page matches the current state without waiting for a notification.
    refresh();
}

// Any number of notifications before the microtask runs yield one refresh. The lambda holds its
// own copy of alive so it can check it after the view is gone.
void WorkerRunnerView::scheduleRefresh() {
    if (m_refreshScheduled) return;
    m_refreshScheduled = true;
    scheduleMicrotask([this, alive = m_alive] {
        if (!*alive) return;
        // The flag is cleared before refresh, so a notification raised during refresh schedules
        // another pass.
        m_refreshScheduled = false;
        refresh();
    });
}

void WorkerRunnerView::refresh() {
    if (!m_busy || !m_valid) return;
    const auto& model = *state().model();
    const bool busy = widget().busy();

    QStringList steps;
    for (const StepLabel& s : model.crumbs()) steps << s.label;
    m_trail->setItems(steps);
    m_trail->setVisible(!steps.isEmpty());

    const bool offerAbort = model.abortPort().isSet();
    // The timer restarts only when Abort goes from hidden to offered, so the double-click guard
    // counts from its appearance.
    if (offerAbort && !m_abortOffered) m_abortShown.start();
    m_abortOffered = offerAbort;
    m_abort->setVisible(offerAbort);
    // Abort stays disabled while an abort is already under way, or while the runner is not busy.
    m_abort->setDisabled(model.aborting() || !busy);

    // The button reads its label again on a change of language by itself.
    if (const QString label = startLabel(); label != m_startShown) {
        // Re-renders only when the text changed, e.g. from the start text to the processing text
        // as busy turns on.
        m_startShown = label;
        m_start->refresh();
    }
    // Start is hidden while the busy provider reports busy. It is disabled while the runner is
    // busy or the form is invalid.
    m_start->setVisible(m_busy->isNotBusy());
    m_start->setDisabled(busy || !m_valid->isValid());

    // While a job runs: the last records and plain scrolling; then the whole
    // log, bouncing.
    const bool running = m_busy->isBusy();
    // While running, the log keeps the last kBusyLimit (100) records with default physics;
    // otherwise it shows everything with bouncing scrolling.
    m_log->setMaxItems(running ? double(kBusyLimit) : QVLogViewer::all);
    m_log->setPhysics(running ? std::nullopt : std::optional(QVScrollPhysics::bouncing));
}

void WorkerRunnerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        // The Start button reads its label again by itself.
        m_startShown = startLabel();
        refresh();
    }
}

void WorkerRunnerView::showToast(const QString& message) {
    // One toast at a time.
    m_toastTimer.reset();
    // The previous timer is dropped first, so its callback cannot null the new toast.
    if (m_toast) delete m_toast.data();
    // Hosted on the top-level window, so the toast centres over the whole window.
    QWidget* host = window();
    m_toast = new WorkerRunnerToast(message, host);
    m_toast->present();
    // After kShownFor (6 s) the toast is removed. m_toast is a QPointer, so it also reads null if
    // the window deletes the toast first.
    m_toastTimer = state().timers()(WorkerRunnerToast::kShownFor, [this] {
        if (m_toast) m_toast->deleteLater();
        m_toast = nullptr;
    });
}
