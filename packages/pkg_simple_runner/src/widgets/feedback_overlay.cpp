/*
 * Lets the user mark up a picture of the window and send it with a remark. open renders the window
 * into a capture at a fixed pixel ratio, then places the overlay over it as a child. The Canvas
 * shows a smoothed preview of the capture and records strokes in the capture's logical
 * coordinates. submit bakes those strokes into a copy of the capture and encodes it as PNG on a
 * pool thread. It then passes the remark and the bytes to the callback through a watcher owned by
 * the window. The overlay follows the window's size through an event filter and the theme through
 * a style sheet.
 */
#include "pkg_simple_runner/src/widgets/feedback_overlay.h"

#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_themes/src/base/theme.h"

#include <QBuffer>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QColor kInk(0xE5, 0x39, 0x35);
constexpr qreal kInkWidth = 4.0; // in window pixels

void drawStrokes(QPainter& p, const std::vector<QPolygonF>& strokes) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, kInkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : strokes) {
        // A click without movement leaves one point, which a polyline would not draw.
        if (stroke.size() == 1) p.drawPoint(stroke.front());
        else p.drawPolyline(stroke);
    }
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Shows the capture scaled to fit and takes the strokes, kept in window
// coordinates of the capture.
class FeedbackOverlay::Canvas : public QWidget {
public:
    Canvas(const QImage& capture, QWidget* parent) : QWidget(parent), m_capture(capture) {
        setCursor(Qt::CrossCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(80, 60);
    }

    std::vector<QPolygonF> strokes;
    void undo() {
        // The repaint happens even when there is nothing to undo.
        if (!strokes.empty()) strokes.pop_back();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF target = imageRect();
        // The area grown by one pixel leaves a thin frame in the palette's Mid colour around the
        // picture.
        p.fillRect(target.adjusted(-1, -1, 1, 1), palette().color(QPalette::Mid));
        p.drawImage(target.topLeft(), preview(target.size()));
        p.translate(target.topLeft());
        // Scaling the painter puts the strokes, kept in capture coordinates, over the preview; the
        // pen width scales with it.
        p.scale(scale(), scale());
        drawStrokes(p, strokes);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // Each left press starts a new stroke; undo removes whole strokes.
        strokes.push_back(QPolygonF{toCapture(e->position())});
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Moves without the left button, or before any stroke exists, are ignored.
        if (!(e->buttons() & Qt::LeftButton) || strokes.empty()) return;
        strokes.back() << toCapture(e->position());
        update();
    }

private:
    // The logical size is the pixel size divided by the ratio: 2000 by 1200 at ratio 2 gives 1000
    // by 600.
    QSizeF logicalSize() const { return QSizeF(m_capture.size()) / m_capture.devicePixelRatio(); }
    qreal scale() const {
        const QSizeF size = logicalSize();
        // An empty capture would divide by zero, so the scale falls back to 1.
        if (size.isEmpty()) return 1.0;
        // The picture fits the tighter side: a 500 by 400 canvas over 1000 by 600 gives min(0.5,
        // 0.667) = 0.5.
        return std::min(width() / size.width(), height() / size.height());
    }
    QRectF imageRect() const {
        const QSizeF shown = logicalSize() * scale();
        // Continuing the example, the shown size is 500 by 300, centred at a top-left of (0, 50).
        return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    }
    // This is the inverse mapping: a press at (250, 200) gives (250, 150) / 0.5 = (500, 300) in
    // the capture.
    QPointF toCapture(const QPointF& at) const { return (at - imageRect().topLeft()) / scale(); }

    // The capture averaged down to the size shown, made once per size: shrunk
    // pixel by pixel, the fine strokes of small text drop out ("Worker" reads
    // "Morker"). The capture itself stays as taken.
    const QImage& preview(const QSizeF& size) {
        // The preview is sized in device pixels so it stays sharp, and it is rebuilt only when
        // that size changes.
        const QSize pixels = (size * devicePixelRatioF()).toSize();
        if (m_preview.size() != pixels) {
            m_preview = m_capture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_preview.setDevicePixelRatio(devicePixelRatioF());
        }
        return m_preview;
    }

    QImage m_capture;
    QImage m_preview;
};

FeedbackOverlay* FeedbackOverlay::open(QWidget* context, Submit onSubmit) {
    QWidget* window = context->window();
    // Capture before the overlay covers the window; a fixed ratio keeps the
    // picture sharp on any screen.
    QImage capture(window->size() * kCapturePixelRatio, QImage::Format_ARGB32_Premultiplied);
    capture.setDevicePixelRatio(kCapturePixelRatio);
    capture.fill(Qt::transparent);
    window->render(&capture);
    // As a child of the window, the overlay is destroyed with it.
    auto* overlay = new FeedbackOverlay(window, std::move(capture), std::move(onSubmit));
    overlay->show();
    overlay->raise();
    // Focus goes to the remark so the user can type at once.
    overlay->m_remark->setFocus();
    return overlay;
}

FeedbackOverlay::FeedbackOverlay(QWidget* window, QImage capture, Submit onSubmit)
    : QWidget(window), m_capture(std::move(capture)), m_onSubmit(std::move(onSubmit)) {
    setObjectName(QStringLiteral("feedbackOverlay"));
    // Closing deletes the overlay, so anything needed after close must be copied out first.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(window->rect());
    // The filter keeps the overlay covering the window when the window is resized.
    window->installEventFilter(this);

    m_canvas = new Canvas(m_capture, this);
    auto* hint = new QLabel(QStringLiteral("Draw on the screenshot to mark what you mean."), this);
    m_remark = new QPlainTextEdit(this);
    m_remark->setPlaceholderText(QStringLiteral("Your remark"));
    m_remark->setFixedHeight(72);
    m_undo = new QPushButton(QStringLiteral("Undo"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(m_undo);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(24, 24, 24, 24);
    panel->setSpacing(10);
    panel->addWidget(m_canvas, 1);
    panel->addWidget(m_remark);
    panel->addLayout(buttons);

    followTheme();
    connect(m_undo, &QPushButton::clicked, this, [this] { m_canvas->undo(); });
    // Cancel deletes the overlay without calling the callback.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_submit, &QPushButton::clicked, this, &FeedbackOverlay::submit);
}

QWidget* FeedbackOverlay::canvas() const { return m_canvas; }

QImage FeedbackOverlay::annotated() const {
    QImage image = m_capture;
    QPainter p(&image);
    drawStrokes(p, m_canvas->strokes); // the painter works in logical pixels of the capture
    p.end();
    return image;
}

void FeedbackOverlay::submit() {
    // The flag makes a second click on Submit a no-op.
    if (m_submitted) return;
    m_submitted = true;
    hide();
    // PNG encoding of a large capture takes long: off the interface thread.
    // The result goes to the window, which outlives this overlay.
    auto* watcher = new QFutureWatcher<QByteArray>(parentWidget());
    connect(watcher, &QFutureWatcher<QByteArray>::finished, watcher,
            [watcher, remark = m_remark->toPlainText(), onSubmit = m_onSubmit] {
                // deleteLater waits for the event loop, so result() can still be read within this
                // handler.
                watcher->deleteLater();
                if (onSubmit) runGuarded([&] { onSubmit(remark, watcher->result()); });
            });
    // The strokes are baked into the image on this thread; only the PNG encoding runs on the pool.
    watcher->setFuture(QtConcurrent::run([image = annotated()] { return encodePng(image); }));
    close();
}

bool FeedbackOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on rather than consumed, so the window still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void FeedbackOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::of(this).colorScheme.surface); // opaque: the page must not show through
}

// Colours from the theme in force: a style sheet, since palettes do not pass
// below the theme's own sheet. Renewed when the theme's sheet changes above.
void FeedbackOverlay::followTheme() {
    const ColorScheme& s = Theme::of(this).colorScheme;
    const auto css = [](const QColor& c) { return c.name(QColor::HexArgb); };
    const QString sheet =
        QStringLiteral("QLabel { color: %1; }\n"
                       "QPlainTextEdit { background: %2; color: %1; border: 1px solid %3; border-radius: 4px; }\n")
            .arg(css(s.onSurface), css(s.surfaceContainerHighest), css(s.outline));
    // setStyleSheet sends a StyleChange that calls this again; the equality check ends that round
    // trip.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

void FeedbackOverlay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) followTheme();
    QWidget::changeEvent(event);
}

void FeedbackOverlay::keyPressEvent(QKeyEvent* event) {
    // Escape acts like Cancel: the overlay closes and no callback runs.
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}
