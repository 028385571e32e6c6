#include "pkg_widgets/src/common/qv_log_viewer.h"

#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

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
// characters (a word longer than a line is cut). Only for texts whose every
// character has the font's one advance (see LogFonts::plain), where counting
// characters is measuring the width; it keeps a row's height cheap for a
// 100,000-record log.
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

// The row fonts of one view font, and which characters they draw at the
// monospaced advance.
class LogFonts {
public:
    explicit LogFonts(const QFont& viewFont) {
        normal = QVMonospaceFont::apply(viewFont);
        normal.setPixelSize(11);
        normal.setWeight(QFont::Normal);
        bold = normal;
        bold.setWeight(QFont::Bold);
        const QFontMetricsF n(normal), b(bold);
        // The width of a run, as laid out, over its length: rounding included.
        const QString run(64, QLatin1Char('M'));
        advance[0] = n.horizontalAdvance(run) / run.size();
        advance[1] = b.horizontalAdvance(run) / run.size();
        ascent = QFontMetrics(normal).ascent();
        lineSpacing = QFontMetrics(normal).lineSpacing();
    }

    const QFont& font(bool isBold) const { return isBold ? bold : normal; }

    // Whether every character of text is drawn by the font itself at its one
    // advance, in both weights: no fallback font (CJK, emoji), no mark, no
    // right-to-left or control character. Others are laid out for real.
    bool plain(const QString& text) const {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) continue;
            uint8_t& kind = m_kind[c.unicode()];
            if (kind == 0) kind = classify(c) ? 1 : 2;
            if (kind != 1) return false;
        }
        return true;
    }

    QFont normal;
    QFont bold;
    qreal advance[2] = {1, 1};
    int ascent = 0;
    int lineSpacing = 1;

private:
    bool classify(QChar c) const {
        if (c.isSurrogate() || !c.isPrint() || c.isMark()) return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirNSM: return false;
        default: break;
        }
        for (int weight = 0; weight < 2; ++weight) {
            const QFontMetricsF fm(font(weight == 1));
            if (!fm.inFont(c)) return false;
            if (std::abs(fm.horizontalAdvance(QString(8, c)) - 8 * advance[weight]) > 0.05) return false;
        }
        return true;
    }

    mutable std::vector<uint8_t> m_kind = std::vector<uint8_t>(0x10000, 0);
};

} // namespace

// The rows of the log inside the padding, at their full height; only the
// rows in the exposed part are painted. The height of every shown row is
// kept, for the first shown record of the store and the view's width.
class QVLogRows : public QWidget {
public:
    QVLogRows(QVLogViewerModel* model, int padding) : m_model(model), m_padding(padding) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    int count() const { return int(m_heights.size()); }
    // Store index of the record in the first row (as last laid out).
    int firstIndex() const { return m_first; }
    bool laidOutAt(int width) const { return m_width == width; }
    int rowTop(int row) const { return m_tops[size_t(row)]; }
    int rowHeight(int row) const { return m_heights[size_t(row)]; }
    // The row at y, clamped to the rows; -1 without rows.
    int rowAt(int y) const {
        if (m_heights.empty()) return -1;
        const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
        return std::clamp(int(it - m_tops.begin()) - 1, 0, count() - 1);
    }
    int contentHeight() const { return m_tops.back() + m_padding; }

    // Brings the kept heights up to the model's rows at width: rows that left
    // the front are dropped, new ones measured; all again on another width
    // or font, or when the store was cleared.
    void sync(int width) {
        const int rows = m_model->rowCount();
        const int first = rows > 0 ? m_model->firstShown() : 0;
        const LogFonts& f = fonts();
        const bool keep = width == m_width && m_fontsValid && first >= m_first && first <= m_first + count() &&
                          first + rows >= m_first + count();
        if (!keep) {
            m_width = width;
            m_first = first;
            m_heights.clear();
        }
        const int dropped = first - m_first;
        if (dropped > 0) m_heights.erase(m_heights.begin(), m_heights.begin() + dropped);
        m_first = first;
        const int textWidth = this->textWidth();
        for (int row = count(); row < rows; ++row) m_heights.push_back(measure(m_model->record(row), f, textWidth));
        if (dropped > 0 || !keep || m_tops.size() != m_heights.size() + 1) {
            m_tops.resize(m_heights.size() + 1);
            m_tops[0] = m_padding;
            for (size_t i = 0; i < m_heights.size(); ++i) m_tops[i + 1] = m_tops[i] + m_heights[i];
        }
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const_cast<QVLogRows*>(this)->sync(width);
        return contentHeight();
    }
    QSize sizeHint() const override { return QSize(QVLogViewer::textCellInset, heightForWidth(width())); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent* e) override {
        sync(width());
        if (m_heights.empty()) return;
        const LogFonts& f = fonts();
        const int textWidth = this->textWidth();
        QPainter p(this);
        const QRect exposed = e->rect();
        for (int row = rowAt(exposed.top()); row < count() && rowTop(row) <= exposed.bottom(); ++row) {
            const QVLogInfo& r = m_model->record(row);
            const int top = rowTop(row);
            p.setFont(f.normal);
            p.setPen(KitTheme::legibleOnLog(this, kTimeColor));
            p.drawText(QPoint(m_padding, top + f.ascent), r.time());
            p.setFont(f.font(r.bold()));
            p.setPen(KitTheme::legibleOnLog(this, severityColor(r.severity())));
            const int x = m_padding + QVLogViewer::timeCellWidth;
            const QString& text = r.text();
            if (f.plain(text)) {
                int y = top + f.ascent;
                wrapMonospace(text, columns(f, r.bold(), textWidth), [&](qsizetype from, qsizetype len) {
                    p.drawText(QPoint(x, y), text.mid(from, len));
                    y += f.lineSpacing;
                });
            } else {
                QTextLayout layout;
                layOut(layout, text, f.font(r.bold()), textWidth);
                layout.draw(&p, QPointF(x, top));
            }
        }
    }

    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange) {
            m_fontsValid = false;
            updateGeometry();
        }
        QWidget::changeEvent(e);
    }

private:
    const LogFonts& fonts() const {
        if (!m_fonts || !m_fontsValid) {
            m_fonts.emplace(font());
            m_fontsValid = true;
            m_width = -1;
        }
        return *m_fonts;
    }

    int textWidth() const { return std::max(0, m_width - 2 * m_padding - QVLogViewer::textCellInset); }

    static int columns(const LogFonts& f, bool bold, int textWidth) {
        return std::max(1, int(std::floor(textWidth / f.advance[bold ? 1 : 0] + 1e-6)));
    }

    // Wrapped at word boundaries (anywhere inside a word too long for a
    // line), by the width each character really takes.
    static qreal layOut(QTextLayout& layout, const QString& text, const QFont& font, int textWidth) {
        QString lines = text;
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(lines);
        layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    static int measure(const QVLogInfo& r, const LogFonts& f, int textWidth) {
        const QString& text = r.text();
        if (f.plain(text)) {
            int lines = 0;
            wrapMonospace(text, columns(f, r.bold(), textWidth), [&](qsizetype, qsizetype) { ++lines; });
            return std::max(1, lines) * f.lineSpacing;
        }
        QTextLayout layout;
        return std::max(f.lineSpacing, int(std::ceil(layOut(layout, text, f.font(r.bold()), textWidth))));
    }

    QVLogViewerModel* m_model;
    int m_padding;
    mutable std::optional<LogFonts> m_fonts;
    mutable bool m_fontsValid = false;
    mutable int m_width = -1;
    int m_first = 0;
    std::deque<int> m_heights;
    std::vector<int> m_tops{0};
};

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
int QVLogViewerModel::firstShown() const { return m_store ? m_store->rowCount() - m_shown : 0; }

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
    : QWidget(parent), m_timers(qtTimerFactory()) {
    m_now = [clock = std::make_shared<QElapsedTimer>()]() {
        if (!clock->isValid()) clock->start();
        return std::chrono::milliseconds(clock->elapsed());
    };
    QV_TRACE(logger());
    m_logger = &logger();
    m_model = new QVLogViewerModel(store, maxItems, this);
    m_rows = new QVLogRows(m_model, padding);
    m_container = new QVScrollContainer(m_rows, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    setFocusPolicy(Qt::NoFocus);
    m_container->setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QVLogViewer::scrolled);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &QVLogViewer::keepPlace);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &QVLogViewer::rowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QVLogViewer::rowsChanged);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &QVLogViewer::rowsChanged);
    if (!store) return;
    connect(store, &QVLogViewerStore::added, this, &QVLogViewer::onAdded);
    connect(store, &QVLogViewerStore::cleared, this, [this] { QV_TRACE(*m_logger); });
}

QVLogViewer::~QVLogViewer() { m_debounce.reset(); }

QScrollBar* QVLogViewer::verticalScrollBar() const { return m_container->verticalScrollBar(); }

QRect QVLogViewer::rowRect(int row) const {
    const_cast<QVLogViewer*>(this)->layOutPending();
    m_rows->sync(m_rows->width());
    if (row < 0 || row >= m_rows->count()) return {};
    return QRect(0, m_rows->rowTop(row), m_rows->width(), m_rows->rowHeight(row)).translated(m_rows->pos());
}

void QVLogViewer::setMaxItems(double maxItems) { m_model->setMaxItems(maxItems); }

// The rows changed (added, the window slid or switched, cleared): lay them
// out once per pass of the event loop, not once per record of a burst.
void QVLogViewer::rowsChanged() {
    if (m_layoutPending) return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, [self = QPointer<QVLogViewer>(this)] {
        if (self) self->layOutPending();
    }, Qt::QueuedConnection);
}

// Lays out rows that changed since and keeps the view where the user left it,
// by record, not by offset.
void QVLogViewer::layOutPending() {
    if (!m_layoutPending) return;
    m_layoutPending = false;
    m_rows->sync(m_rows->width());
    m_container->relayoutNow();
    keepPlace();
    m_rows->update();
}

// A scroll (by the user, a jump or the prompt) sets where the view stays.
void QVLogViewer::scrolled(int value) {
    if (m_placing) return;
    m_atEnd = value >= verticalScrollBar()->maximum();
    m_anchor.reset();
    if (!m_atEnd && m_rows->laidOutAt(m_rows->width()) && m_rows->count() > 0) {
        const int row = m_rows->rowAt(value);
        m_anchor = {m_rows->firstIndex() + row, value - m_rows->rowTop(row)};
    }
}

// Called whenever the rows or the scroll range change: the range also grows
// without new rows (a lower view, rows wrapped onto more lines when it
// narrows), and a bare scroll bar would keep the offset, not the end.
void QVLogViewer::keepPlace() {
    QScrollBar* bar = verticalScrollBar();
    int value = bar->maximum();
    if (!m_atEnd) {
        const int row = m_anchor ? m_anchor->first - m_rows->firstIndex() : -1;
        // The record is gone (cleared, slid out): the view stays where the bar puts it.
        if (row < 0 || row >= m_rows->count()) return;
        value = m_rows->rowTop(row) + std::min(m_anchor->second, m_rows->rowHeight(row) - 1);
    }
    const QScopedValueRollback placing(m_placing, true);
    bar->setValue(value);
}

void QVLogViewer::setTimerFactory(TimerFactory timers, Clock now) {
    m_timers = timers;
    m_now = std::move(now);
    m_container->setTimerFactory(std::move(timers));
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
    layOutPending(); // the jump goes to the end of every row taken in
    m_container->doScrollToBottom();
}
