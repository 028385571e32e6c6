#include "pkg_widgets/src/common/qv_log_viewer.h"

#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>
#include <optional>

namespace {

Logger& logger() { return Logger::get(QStringLiteral("QVLogViewer")); }

QColor severityColor(ErrorSeverity s) {
    switch (s) {
    case ErrorSeverity::error: return QColor(0xDC, 0x35, 0x45);
    case ErrorSeverity::warning: return QColor(0xFF, 0xC1, 0x07);
    case ErrorSeverity::info: return QColor(0x21, 0x96, 0xF3); // blue 500
    case ErrorSeverity::ok: break;
    }
    return QColor(0x19, 0x87, 0x54);
}

const QColor kTimeColor(0xDC, 0x35, 0x45);

// Lines of a text wrapped at word boundaries into lines of at most columns
// characters (a word longer than a line is cut). The font is monospaced, so
// counting characters measures widths; this keeps a row's height cheap to
// compute for a 100,000-record log.
template <typename Out>
void wrapMonospace(const QString& text, int columns, Out out) {
    columns = std::max(1, columns);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (true) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = n;
        // One paragraph [start, end).
        qsizetype pos = start;
        if (pos == end) out(start, 0);
        while (pos < end) {
            if (end - pos <= columns) {
                out(pos, end - pos);
                break;
            }
            // Last blank within the line, else a hard cut.
            qsizetype cut = -1;
            for (qsizetype i = pos + columns; i > pos; --i) {
                if (text.at(i) == QLatin1Char(' ')) {
                    cut = i;
                    break;
                }
            }
            if (cut < 0) {
                out(pos, columns);
                pos += columns;
            } else {
                out(pos, cut - pos);
                pos = cut + 1;
            }
        }
        if (end >= n) break;
        start = end + 1;
    }
}

class LogRowDelegate : public QStyledItemDelegate {
public:
    explicit LogRowDelegate(QVLogViewer* view) : QStyledItemDelegate(view), m_view(view) {}

    // Fonts and metrics are made once per font of the view, not per row.
    struct Fonts {
        QFont normal;
        QFont bold;
        QFontMetrics metrics{QFont()};
        int advance = 1;
    };
    const Fonts& fonts() const {
        if (!m_fonts || m_fontsFor != m_view->font()) {
            m_fontsFor = m_view->font();
            Fonts f;
            f.normal = QVMonospaceFont::apply(m_view->font());
            f.normal.setPixelSize(11);
            f.normal.setWeight(QFont::Normal);
            f.bold = f.normal;
            f.bold.setWeight(QFont::Bold);
            f.metrics = QFontMetrics(f.normal);
            f.advance = std::max(1, f.metrics.horizontalAdvance(QLatin1Char('M')));
            m_fonts = f;
        }
        return *m_fonts;
    }
    int textWidth() const {
        return std::max(0, m_view->viewport()->width() - QVLogViewer::textCellInset);
    }
    int columns() const { return std::max(1, textWidth() / fonts().advance); }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto* model = static_cast<const QVLogViewerModel*>(index.model());
        int lines = 0;
        wrapMonospace(model->record(index.row()).text(), columns(), [&](qsizetype, qsizetype) { ++lines; });
        return QSize(textWidth() + QVLogViewer::timeCellWidth, std::max(1, lines) * fonts().metrics.lineSpacing());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const QVLogViewerModel*>(index.model());
        const QVLogInfo& r = model->record(index.row());
        const Fonts& f = fonts();
        const QFont& timeFont = f.normal;
        const QFont& textFont = r.bold() ? f.bold : f.normal;
        const QFontMetrics& fm = f.metrics;
        const QRect row = option.rect;
        p->save();
        p->setFont(timeFont);
        p->setPen(kTimeColor);
        p->drawText(QPoint(row.left(), row.top() + fm.ascent()), r.time());
        p->setFont(textFont);
        p->setPen(severityColor(r.severity()));
        const int x = row.left() + QVLogViewer::timeCellWidth;
        int y = row.top() + fm.ascent();
        const QString& text = r.text();
        wrapMonospace(text, columns(), [&](qsizetype from, qsizetype len) {
            p->drawText(QPoint(x, y), text.mid(from, len));
            y += fm.lineSpacing();
        });
        p->restore();
    }

private:
    QVLogViewer* m_view;
    mutable std::optional<Fonts> m_fonts;
    mutable QFont m_fontsFor;
};

} // namespace

QVLogViewerModel::QVLogViewerModel(QVLogViewerStore* store, double maxItems, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_maxItems(maxItems) {
    if (!store) return;
    m_shown = int(std::min(size_t(store->rowCount()), cap()));
    m_syncedTotal = store->rowCount();
    // Additions are taken in together, once per pass of the event loop: a
    // burst of records costs the view one update, not one per record.
    connect(store, &QVLogViewerStore::added, this, [this](int) {
        if (m_syncPending) return;
        m_syncPending = true;
        scheduleMicrotask([self = QPointer<QVLogViewerModel>(this)] {
            if (self) self->sync();
        });
    });
    connect(store, &QVLogViewerStore::aboutToClear, this, [this] { beginResetModel(); });
    connect(store, &QVLogViewerStore::cleared, this, [this] {
        m_shown = 0;
        m_syncedTotal = 0;
        endResetModel();
    });
}

void QVLogViewerModel::sync() {
    m_syncPending = false;
    if (!m_store) return;
    const int total = m_store->rowCount();
    const int target = int(std::min(size_t(total), cap()));
    // Rows already shown that now hold other records: the window slid.
    const bool slid = m_shown > 0 && total - m_syncedTotal > target - m_shown;
    if (slid) emit layoutAboutToBeChanged();
    if (target > m_shown) {
        beginInsertRows({}, m_shown, target - 1);
        m_shown = target;
        endInsertRows();
    }
    m_syncedTotal = total;
    if (slid) emit layoutChanged();
}

size_t QVLogViewerModel::cap() const {
    if (!(m_maxItems < std::numeric_limits<double>::infinity())) return std::numeric_limits<size_t>::max();
    return m_maxItems <= 0 ? 0 : size_t(std::trunc(m_maxItems));
}

void QVLogViewerModel::setMaxItems(double maxItems) {
    if (maxItems == m_maxItems) return;
    beginResetModel();
    m_maxItems = maxItems;
    m_shown = m_store ? int(std::min(size_t(m_store->rowCount()), cap())) : 0;
    m_syncedTotal = m_store ? m_store->rowCount() : 0;
    endResetModel();
}

int QVLogViewerModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_store) return 0;
    return m_shown;
}

// Until the next sync the rows show the newest records, shifted.
int QVLogViewerModel::firstShown() const { return m_store->rowCount() - m_shown; }

const QVLogInfo& QVLogViewerModel::record(int row) const { return m_store->at(firstShown() + row); }

QVariant QVLogViewerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const QVLogInfo& r = record(index.row());
    switch (role) {
    case Qt::DisplayRole: return r.text();
    case TimeRole: return r.time();
    case SeverityRole: return int(r.severity());
    case BoldRole: return r.bold();
    case IdRole: return r.id();
    case Qt::ForegroundRole: return severityColor(r.severity());
    default: return {};
    }
}

QVLogViewer::QVLogViewer(QVLogViewerStore* store, double maxItems, int padding, QWidget* parent)
    : QListView(parent), m_timers(qtTimerFactory()), m_toBottom(this) {
    m_now = [clock = std::make_shared<QElapsedTimer>()]() {
        if (!clock->isValid()) clock->start();
        return std::chrono::milliseconds(clock->elapsed());
    };
    QV_TRACE(logger());
    m_model = new QVLogViewerModel(store, maxItems, this);
    setModel(m_model);
    setItemDelegate(new LogRowDelegate(this));
    QVScrollbar::attach(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(padding, padding, padding, padding);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setWordWrap(true);
    m_logger = &logger();
    if (!store) return;
    connect(store, &QVLogViewerStore::added, this, &QVLogViewer::onAdded);
    connect(store, &QVLogViewerStore::cleared, this, [this] { QV_TRACE(*m_logger); });
}

QVLogViewer::~QVLogViewer() { m_debounce.reset(); }

void QVLogViewer::setMaxItems(double maxItems) { m_model->setMaxItems(maxItems); }

void QVLogViewer::setTimerFactory(TimerFactory timers, Clock now) {
    m_timers = timers;
    m_now = std::move(now);
    m_toBottom.setTimerFactory(std::move(timers));
}

void QVLogViewer::onAdded() {
    QV_TRACE(*m_logger);
    if (!(maxItems() < all)) return;
    scrollToBottomSoon();
}

void QVLogViewer::scrollToBottomSoon() {
    // Trailing debounce: the jump is asked for 150 ms after the last record.
    m_lastRequest = m_now();
    if (!m_debounce) m_debounce = m_timers(scrollDebounce, [this] { debounceEnded(); });
}

void QVLogViewer::debounceEnded() {
    const auto quiet = m_now() - m_lastRequest;
    if (quiet < scrollDebounce) {
        m_debounce = m_timers(scrollDebounce - quiet, [this] { debounceEnded(); });
        return;
    }
    m_debounce.reset();
    m_toBottom.request();
}
