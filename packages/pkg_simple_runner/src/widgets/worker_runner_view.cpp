#include "pkg_simple_runner/src/widgets/worker_runner_view.h"

#include "pkg_simple_runner/src/l10n/simple_runner_text.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/read_context.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kAbortColour(0xED, 0x2E, 0x1C);
const QColor kStartColour(0x19, 0x87, 0x54);
const QColor kToastColour(0xDC, 0x35, 0x45);
constexpr int kBusyLimit = 100;

QString buttonStyle(const QColor& colour) {
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px;"
                          " padding: 8px 20px; font-weight: 500; }"
                          "QPushButton:disabled { background: rgba(%2, %3, %4, 0.5); color: rgba(255,255,255,0.7); }")
        .arg(colour.name())
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// Info records take the view's own text colour.
QVariant severityColour(ErrorSeverity s) {
    switch (s) {
    case ErrorSeverity::error: return QColor(0xDC, 0x35, 0x45);
    case ErrorSeverity::warning: return QColor(0xE0, 0x8A, 0x00);
    case ErrorSeverity::ok: return QColor(0x19, 0x87, 0x54);
    case ErrorSeverity::info: break;
    }
    return {};
}

} // namespace

LogRecordsModel::LogRecordsModel(QVLogViewerStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    connect(&store, &QVLogViewerStore::added, this, [this](int row) {
        const int shown = rowCount();
        if (m_limit > 0 && row >= m_limit) {
            // Full: the oldest shown record makes room.
            beginRemoveRows({}, 0, 0);
            endRemoveRows();
            beginInsertRows({}, shown - 1, shown - 1);
            endInsertRows();
        } else {
            beginInsertRows({}, shown - 1, shown - 1);
            endInsertRows();
        }
    });
    connect(&store, &QVLogViewerStore::aboutToClear, this, [this] { beginResetModel(); });
    connect(&store, &QVLogViewerStore::cleared, this, [this] { endResetModel(); });
}

int LogRecordsModel::first() const {
    const int n = m_store.rowCount();
    return m_limit > 0 && n > m_limit ? n - m_limit : 0;
}

int LogRecordsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return m_store.rowCount() - first();
}

QVariant LogRecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const QVLogInfo& info = m_store.at(first() + index.row());
    switch (role) {
    case Qt::DisplayRole: return info.text();
    case Qt::ToolTipRole: return info.time();
    case Qt::FontRole: {
        QFont font;
        font.setStyleHint(QFont::Monospace);
        font.setFamilies({QStringLiteral("Roboto Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        font.setBold(info.bold());
        return font;
    }
    case Qt::ForegroundRole: return severityColour(info.severity());
    default: return {};
    }
}

void LogRecordsModel::setLimit(int limit) {
    if (m_limit == limit) return;
    beginResetModel();
    m_limit = limit;
    endResetModel();
}

WorkerRunnerView::WorkerRunnerView(WorkerRunnerController& state) : QVStatefulWidgetView(state) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 20);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("workerRunnerFrame"));
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_log = new QListView(frame);
    m_log->setObjectName(QStringLiteral("workerRunnerLog"));
    m_log->setUniformItemSizes(true);
    m_log->setSelectionMode(QAbstractItemView::NoSelection);
    m_log->setFrameShape(QFrame::NoFrame);
    m_records = new LogRecordsModel(state.model()->store(), m_log);
    m_log->setModel(m_records);
    column->addWidget(m_log, 1);

    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("workerRunnerLine"));
    line->setFixedHeight(1);
    column->addWidget(line);

    auto* bar = new QWidget(frame);
    bar->setObjectName(QStringLiteral("workerRunnerBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(20);
    m_trail = new QLabel(bar);
    m_trail->setObjectName(QStringLiteral("workerRunnerTrail"));
    m_trail->setWordWrap(true);
    row->addWidget(m_trail, 1);
    m_abort = new QPushButton(bar);
    m_abort->setObjectName(QStringLiteral("workerRunnerAbort"));
    m_abort->setIconSize(QSize(24, 24));
    m_abort->setStyleSheet(buttonStyle(kAbortColour));
    row->addWidget(m_abort);
    m_start = new QPushButton(bar);
    m_start->setObjectName(QStringLiteral("workerRunnerStart"));
    m_start->setIconSize(QSize(24, 24));
    m_start->setStyleSheet(buttonStyle(kStartColour));
    row->addWidget(m_start);
    column->addWidget(bar);

    m_frame = frame;
    applyStyle();

    connect(m_abort, &QPushButton::clicked, this, [this] { runGuarded([this] { this->state().ON_Abort(); }); });
    connect(m_start, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            this->state().ON_Process(widget().formState(this),
                                     ReadContext::read<QueueProvider>(this));
        });
    });
    state.showToast = [this](const QString& message) { showToast(message); };
}

WorkerRunnerView::~WorkerRunnerView() {
    *m_alive = false;
    state().showToast = nullptr;
    for (auto& [notifier, id] : m_listening) notifier->removeListener(id);
}

void WorkerRunnerView::attach() {
    m_busy = ReadContext::read<BusyProvider>(this);
    m_valid = ReadContext::read<MyFormIsValidProvider>(this);
    const std::shared_ptr<ChangeNotifier> notifiers[] = {
        widget().formState(this), m_busy, ReadContext::read<QueueProvider>(this), m_valid,
        state().model()};
    for (const auto& n : notifiers) m_listening.emplace_back(n, n->addListener([this] { scheduleRefresh(); }));
    refresh();
}

void WorkerRunnerView::scheduleRefresh() {
    if (m_refreshScheduled) return;
    m_refreshScheduled = true;
    scheduleMicrotask([this, alive = m_alive] {
        if (!*alive) return;
        m_refreshScheduled = false;
        refresh();
    });
}

void WorkerRunnerView::refresh() {
    if (!m_busy || !m_valid) return;
    const auto text = SimpleRunnerText::of(this);
    const auto& model = *state().model();
    const bool busy = widget().busy();

    QStringList steps;
    for (const StepLabel& s : model.crumbs()) steps << s.label;
    m_trail->setText(steps.join(QStringLiteral("  \u203A  ")));
    m_trail->setVisible(!steps.isEmpty());

    m_abort->setText(text->abortProcessing());
    m_abort->setVisible(model.abortPort().isSet());
    m_abort->setEnabled(!model.aborting() && busy);

    m_start->setText(busy ? text->processing() : text->startProcessing());
    m_start->setVisible(m_busy->isNotBusy());
    m_start->setEnabled(!busy && m_valid->isValid());

    m_records->setLimit(m_busy->isBusy() ? kBusyLimit : 0);
    if (m_busy->isBusy()) m_log->scrollToBottom();
}

void WorkerRunnerView::applyStyle() {
    const QColor primary = palette().color(QPalette::Highlight);
    const QColor logBackground = palette().color(QPalette::Base);
    m_frame->setStyleSheet(
        QStringLiteral("#workerRunnerFrame { border: 1px solid %1; border-radius: 5px; }"
                       "#workerRunnerLog { background: %2; color: %6; border-top-left-radius: 5px;"
                       " border-top-right-radius: 5px; padding: 10px; }"
                       "#workerRunnerLine { background: %1; }"
                       "#workerRunnerBar { background: rgba(%3, %4, %5, 0.28); border-bottom-left-radius: 5px;"
                       " border-bottom-right-radius: 5px; }"
                       "#workerRunnerTrail { color: %6; }")
            .arg(primary.name(), logBackground.name())
            .arg(primary.red())
            .arg(primary.green())
            .arg(primary.blue())
            .arg(palette().color(QPalette::Text).name()));
}

void WorkerRunnerView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) refresh();
    // The frame's style sheet carries colours of the palette.
    if (event->type() == QEvent::PaletteChange && !m_applyingStyle) {
        m_applyingStyle = true;
        applyStyle();
        m_applyingStyle = false;
    }
    QWidget::changeEvent(event);
}

void WorkerRunnerView::showToast(const QString& message) {
    QWidget* host = window();
    if (m_toast) m_toast->deleteLater(); // one toast at a time
    m_toast = new QLabel(message, host);
    m_toast->setObjectName(QStringLiteral("workerRunnerToast"));
    m_toast->setWordWrap(true);
    m_toast->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 15px; font-weight: normal;"
                                          " border-radius: 5px; padding: 10px;")
                               .arg(kToastColour.name()));
    m_toast->setMaximumWidth(qMax(100, host->width() - 100));
    m_toast->adjustSize();
    const int x = (host->width() - m_toast->width()) / 2;
    m_toast->move(x, 50);
    m_toast->show();
    m_toast->raise();
    // Fades in while rising 20 units into place.
    auto* fade = new QPropertyAnimation(m_toast, "pos", m_toast);
    fade->setStartValue(QPoint(x, 70));
    fade->setEndValue(QPoint(x, 50));
    fade->setDuration(250);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    QPointer<QLabel> toast = m_toast;
    QTimer::singleShot(6000, m_toast, [this, toast, alive = m_alive] {
        if (!toast) return;
        if (*alive && m_toast == toast) m_toast = nullptr;
        toast->deleteLater();
    });
}
