/*
 * Draws a labelled rounded frame around one child and wraps it in a disabled layer. BorderFrame
 * builds the rounded input decoration from the theme's primary colour each time it is used. It
 * sets its layout's top margin from the label font's height so the child sits below the floating
 * label. It paints the border with a gap clipped out behind the label. QVBorderContainer owns the
 * frame and the QVDisabled layer and forwards label and disabled state to them.
 */
#include "pkg_widgets/src/decorations/qv_border_container.h"

#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/decorations/qv_rounded_border_input_decoration.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The input decorator without an editable field: border with a gap for the
// floating label, which is drawn at three quarters of its size, as a floated
// label is.
class BorderFrame : public QWidget {
public:
    explicit BorderFrame(QString label) : m_label(std::move(label)) {}

    void setLabel(const QString& label) {
        m_label = label;
        updateMargins();
        update();
    }
    const QString& label() const { return m_label; }

    QFont labelFont(const QVInputDecoration& d) const {
        QFont f = font();
        // Three quarters of the decoration's label size: labelFontSize 14 gives qRound(10.5) = 11
        // px.
        f.setPixelSize(qRound(d.labelFontSize * 0.75));
        return f;
    }

    // Needs the frame's layout to exist already; the container's constructor installs it before
    // the first call.
    void updateMargins() {
        const QVInputDecoration d = QVRoundedBorderInputDecoration(KitTheme::primary(this), this, m_label);
        const int top = int(QFontMetricsF(labelFont(d)).height());
        // The top margin is the label's line height plus 4, so the child starts below the label
        // that straddles the border.
        layout()->setContentsMargins(12, top + 4, 12, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QVInputDecoration d = QVRoundedBorderInputDecoration(KitTheme::primary(this), this, m_label);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = labelFont(d);
        const QFontMetricsF fm(f);
        // The border's top edge runs through the label's vertical middle.
        const double top = fm.height() / 2;
        const QVInputBorder& b = d.enabledBorder;
        // Inset by half the pen width so the stroke stays inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(b.width / 2, top, -b.width / 2, -b.width / 2);
        QPainterPath path;
        path.addRoundedRect(frame, b.radius, b.radius);
        const double labelLeft = 12, gap = 4;
        const double labelWidth = m_label.isEmpty() ? 0 : fm.horizontalAdvance(m_label) + 2 * gap;
        // Saved and restored so the clip only affects the border, not the label drawn after it.
        p.save();
        if (labelWidth > 0) {
            // Leave the border open behind the label.
            QPainterPath clip;
            clip.addRect(QRectF(rect()));
            // The second rectangle starts 4 px left of the text (x 8) and ends 4 px past it. With
            // OddEvenFill the clip becomes the widget minus that box, which cuts the top border
            // there.
            clip.addRect(QRectF(labelLeft - gap, 0, labelWidth, top * 2));
            clip.setFillRule(Qt::OddEvenFill);
            p.setClipPath(clip);
        }
        p.setPen(QPen(b.color, b.width));
        p.drawPath(path);
        p.restore();
        if (labelWidth > 0) {
            p.setFont(f);
            p.setPen(KitTheme::legibleOnPage(this, d.labelColor));
            // The baseline sits at the ascent, so the label's top touches y 0 and its middle lies
            // on the border line.
            p.drawText(QPointF(labelLeft, fm.ascent()), m_label);
        }
    }
    void changeEvent(QEvent* e) override {
        // These changes can alter the label's height or the theme colours, so the margin and the
        // painting are redone.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
            updateMargins();
            update();
        }
        QWidget::changeEvent(e);
    }

private:
    QString m_label;
};

} // namespace

QVBorderContainer::QVBorderContainer(QString label, QWidget* child, bool disabled, QWidget* parent)
    : QWidget(parent), m_child(child) {
    auto* frame = new BorderFrame(std::move(label));
    // The layout is created before updateMargins, which calls layout() on the frame.
    auto* inner = new QVBoxLayout(frame);
    if (child) inner->addWidget(child);
    frame->updateMargins();
    m_frame = frame;
    m_disabledLayer = new QVDisabled(frame, disabled);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_disabledLayer);
}

// The cast holds because m_frame is only ever the BorderFrame made in the constructor.
void QVBorderContainer::setLabel(const QString& label) { static_cast<BorderFrame*>(m_frame)->setLabel(label); }
QString QVBorderContainer::label() const { return static_cast<BorderFrame*>(m_frame)->label(); }
void QVBorderContainer::setDisabled(bool disabled) { m_disabledLayer->setDisabled(disabled); }
bool QVBorderContainer::disabled() const { return m_disabledLayer->disabled(); }
