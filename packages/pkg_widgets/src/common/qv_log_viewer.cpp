#include "pkg_widgets/src/common/qv_log_viewer.h"

#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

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

    QFont baseFont() const {
        QFont f = QVMonospaceFont::apply(m_view->font());
        f.setPixelSize(11);
        return f;
    }
    int textWidth() const {
        return std::max(0, m_view->viewport()->width() - QVLogViewer::textCellInset);
    }
    int columns(const QFontMetrics& fm) const {
        const int advance = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
        return std::max(1, textWidth() / advance);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QFontMetrics fm(baseFont());
        const auto* model = static_cast<const QVLogViewerModel*>(index.model());
        int lines = 0;
        wrapMonospace(model->record(index.row()).text(), columns(fm), [&](qsizetype, qsizetype) { ++lines; });
        return QSize(textWidth() + QVLogViewer::timeCellWidth, std::max(1, lines) * fm.lineSpacing());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const QVLogViewerModel*>(index.model());
        const QVLogInfo& r = model->record(index.row());
        QFont timeFont = baseFont();
        QFont textFont = baseFont();
        textFont.setWeight(r.bold() ? QFont::Bold : QFont::Normal);
        const QFontMetrics fm(timeFont);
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
        wrapMonospace(text, columns(fm), [&](qsizetype from, qsizetype len) {
            p->drawText(QPoint(x, y), text.mid(from, len));
            y += fm.lineSpacing();
        });
        p->restore();
    }

private:
    QVLogViewer* m_view;
};

} // namespace

QVLogViewerModel::QVLogViewerModel(QVLogViewerStore* store, double maxItems, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_maxItems(maxItems) {
    if (!store) return;
    connect(store, &QVLogViewerStore::added, this, [this](int) {
        const int shown = rowCount();
        if (size_t(m_store->rowCount()) > cap()) {
            // The window slides: the oldest shown row leaves, the new one enters.
            beginRemoveRows({}, 0, 0);
            endRemoveRows();
            beginInsertRows({}, shown - 1, shown - 1);
            endInsertRows();
        } else {
            beginInsertRows({}, shown - 1, shown - 1);
            endInsertRows();
        }
    });
    connect(store, &QVLogViewerStore::aboutToClear, this, [this] { beginResetModel(); });
    connect(store, &QVLogViewerStore::cleared, this, [this] { endResetModel(); });
}

size_t QVLogViewerModel::cap() const {
    if (!(m_maxItems < std::numeric_limits<double>::infinity())) return std::numeric_limits<size_t>::max();
    return m_maxItems <= 0 ? 0 : size_t(std::trunc(m_maxItems));
}

void QVLogViewerModel::setMaxItems(double maxItems) {
    if (maxItems == m_maxItems) return;
    beginResetModel();
    m_maxItems = maxItems;
    endResetModel();
}

int QVLogViewerModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_store) return 0;
    return int(std::min(size_t(m_store->rowCount()), cap()));
}

int QVLogViewerModel::firstShown() const { return m_store->rowCount() - rowCount(); }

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

void QVLogViewer::setTimerFactory(TimerFactory timers) {
    m_timers = timers;
    m_toBottom.setTimerFactory(std::move(timers));
}

void QVLogViewer::onAdded() {
    QV_TRACE(*m_logger);
    if (!(maxItems() < all)) return;
    scrollToBottomSoon();
}

void QVLogViewer::scrollToBottomSoon() {
    // Trailing debounce: each record restarts the wait.
    m_debounce = m_timers(scrollDebounce, [this] {
        m_debounce.reset();
        m_toBottom.request();
    });
}
