/*
 * Draws and fills the progress box. The constructor lays out the processing animation beside a
 * column of the message, the secondary counter and bar, the main bar and its counter. It then
 * shows an empty default model so every label and visibility is set before the first show. update
 * copies one SimpleRunnerPageModel onto those widgets, shows or hides the secondary pieces and the
 * main counter by their totals, and resizes the box to what is visible. paintEvent paints the
 * rounded background from the theme, and changeEvent restyles the bars when the palette changes.
 */
#include "pkg_simple_runner/src/pages/worker_progress.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_model.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/animations/qv_processing_animation.h"
#include "pkg_widgets/src/decorations/qv_border_decoration.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kBarWidth = 358;
constexpr int kBarHeight = 10;
// The toolkit palette's light blue and green.
const QColor kLightBlue(0x03, 0xA9, 0xF4);
const QColor kGreen(0x4C, 0xAF, 0x50);

// Both bars come from here, so they share the fixed size and the hidden percentage text.
QProgressBar* makeBar() {
    auto* bar = new QProgressBar;
    bar->setFixedSize(kBarWidth, kBarHeight);
    bar->setTextVisible(false);
    return bar;
}

// The empty track is a film over the box: a dark one over the light box, a
// light one over the dark box, where a dark film would vanish.
void styleBar(QProgressBar* bar, const QColor& colour, bool dark) {
    const QString sheet =
        QStringLiteral("QProgressBar { border: none; border-radius: 5px; background: %1; }"
                       "QProgressBar::chunk { border-radius: 5px; background: %2; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,0.24)") : QStringLiteral("rgba(0,0,0,0.12)"), colour.name());
    // A repeated palette change yields the same sheet, so comparing first spares the bar a
    // needless style re-polish.
    if (sheet != bar->styleSheet()) bar->setStyleSheet(sheet);
}

// value/total as a bar; both negative: no value (a busy bar).
void setBar(QProgressBar* bar, int value, int total) {
    // A range of 0 to 0 makes QProgressBar show its busy animation instead of a fill.
    if (value < 0 && total < 0) {
        bar->setRange(0, 0);
        return;
    }
    // Works in thousandths: value 2, total 3 gives 666.67 + 0.5 = 667. A total of 0 gives 0, and
    // the clamp turns 12 of 10 into 1000 and a single negative value into 0.
    bar->setRange(0, 1000);
    const double fraction = total == 0 ? 0 : std::clamp(double(value) / total, 0.0, 1.0);
    bar->setValue(static_cast<int>(fraction * 1000 + 0.5));
}

// For example, current 3 and total 8 give "3 / 8".
QString counterText(int current, int total) { return QStringLiteral("%1 / %2").arg(current).arg(total); }

} // namespace

WorkerProgress::WorkerProgress(QWidget* parent)
    : QWidget(parent),
      m_message(new QLabel),
      m_secondaryCounter(new QLabel),
      m_secondaryBar(makeBar()),
      m_bar(makeBar()),
      m_counter(new QLabel) {
    setObjectName(QStringLiteral("workerProgress"));
    // The background comes from paintEvent, not from a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    row->addWidget(new QVProcessingAnimation(100), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (QLabel* label : {m_message, m_secondaryCounter, m_counter}) label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_message);
    column->addSpacing(10);
    column->addWidget(m_secondaryCounter);
    column->addWidget(m_secondaryBar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_counter);
    row->addLayout(column, 1);
    styleBars();
    // This is the class's own update overload, which hides QWidget::update; the repaint in
    // changeEvent therefore names QWidget::update.
    update(SimpleRunnerPageModel());
}

void WorkerProgress::update(const SimpleRunnerPageModel& model) {
    m_message->setText(model.message().value_or(QString()));
    const int cs = model.currentSecondary(), ts = model.totalSecondary();
    m_secondaryCounter->setText(counterText(cs, ts));
    // The counter shows only for totals from 2 to 4999, so a total of 5000 keeps the bar but hides
    // the counter.
    m_secondaryCounter->setVisible(ts >= 2 && ts <= 4999);
    setBar(m_secondaryBar, cs, ts);
    // Both values negative show a busy bar without a counter, for example cs = -1 and ts = -1.
    m_secondaryBar->setVisible(ts > 1 || (cs < 0 && ts < 0));
    setBar(m_bar, model.current(), model.total());
    m_counter->setText(counterText(model.current(), model.total()));
    // The main bar always shows; its counter needs a total above 1.
    m_counter->setVisible(model.total() > 1);
    // Rows come and go with the totals, so the height is recomputed while the width stays at
    // kWidth.
    adjustSize();
}

void WorkerProgress::paintEvent(QPaintEvent*) {
    const ThemeData& theme = Theme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border takes the primary colour; the fill is the primary container darkened by 30.
    QVBorderDecoration::allRound(theme.colorScheme.primary,
                                 {.backgroundColor = ColorExtension::darken(theme.colorScheme.primaryContainer, 30)})
        .paint(p, QRectF(rect()));
}

void WorkerProgress::changeEvent(QEvent* event) {
    // A palette change can flip the theme's brightness, so the track film is chosen again before
    // the repaint.
    if (event->type() == QEvent::PaletteChange) {
        styleBars();
        QWidget::update();
    }
    QWidget::changeEvent(event);
}

void WorkerProgress::styleBars() {
    const bool dark = Theme::of(this).brightness() == Brightness::dark;
    styleBar(m_secondaryBar, kLightBlue, dark);
    styleBar(m_bar, kGreen, dark);
}
