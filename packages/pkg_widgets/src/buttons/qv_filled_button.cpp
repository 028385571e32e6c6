/*
 * A theme-aware filled button. An inner FilledSurface paints the rounded background and the hover
 * or press veil, and it sits inside a QVDisabled and a QVTooltip in this widget's layout.
 * rebuildContent builds the icon-and-label row from the options and the theme's button settings.
 * Theme, language and locale changes either rebuild that row or only recolour it. A click calls
 * onPressed through runGuarded, and only while the button is not disabled.
 */
#include "pkg_widgets/src/buttons/qv_filled_button.h"

#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/kit_icon_view.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/common/qv_label.h"
#include "pkg_widgets/src/common/qv_tooltip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The filled surface: a stadium in the background colour, a light veil on
// hover and press. Its content is laid out by the QVFilledButton.
class FilledSurface : public QAbstractButton {
public:
    explicit FilledSurface(QVFilledButton* owner) : m_owner(owner) { setAttribute(Qt::WA_Hover); }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(64, 40); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        QPainterPath path;
        // A corner radius of half the height rounds both ends fully: a 40 px high button gets 20
        // px radii.
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(path, m_owner->background());
        if (isEnabled() && (isDown() || underMouse())) {
            QColor veil = m_owner->foreground();
            // The veil uses the foreground colour, which contrasts with the background, and is
            // stronger when pressed (12 %) than on hover (8 %).
            veil.setAlphaF(isDown() ? 0.12f : 0.08f);
            p.fillPath(path, veil);
        }
    }

private:
    QVFilledButton* m_owner;
};

} // namespace

QVFilledButton::QVFilledButton(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    m_button = new FilledSurface(this);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // The disabled flag is checked here as well, so a click that still reaches the surface
        // does nothing while the button is disabled.
        if (m_options.disabled || !m_options.onPressed) return;
        runGuarded([this] { m_options.onPressed(); });
    });
    m_disabled = new QVDisabled(m_button, m_options.disabled);
    m_tooltip = new QVTooltip(
        [this]() -> QString {
            const QString tip = m_options.tooltip ? m_options.tooltip() : QString();
            // An empty tooltip, or one that only repeats the label, yields an empty string.
            return showTooltip(tip, labelText()) ? tip : QString();
        },
        m_disabled);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rebuildContent();
}

QString QVFilledButton::labelText() const { return m_options.label ? m_options.label() : QString(); }

bool QVFilledButton::showIcon(const QString& labelText, const std::optional<KitTheme::ButtonSettings>& settings) {
    const std::optional<bool> show = settings ? settings->showFilledButtonIcon : std::nullopt;
    // The theme may turn the icon off, but with no label text the icon shows regardless.
    return show.value_or(true) || labelText.isEmpty();
}

double QVFilledButton::spacing(const std::optional<KitTheme::ButtonSettings>& settings) {
    // The gap between icon and label defaults to 15 when the theme gives none.
    return settings && settings->spacing ? *settings->spacing : 15.0;
}

bool QVFilledButton::showTooltip(const QString& tooltipText, const QString& labelText) {
    return !tooltipText.isEmpty() && tooltipText != labelText;
}

QColor QVFilledButton::background() const { return m_options.color.value_or(KitTheme::primary(this)); }
QColor QVFilledButton::foreground() const { return ColorExtension::mostContrastingBlackOrWhite(background()); }
bool QVFilledButton::iconShown() const { return m_iconView != nullptr; }

void QVFilledButton::setDisabled(bool disabled) {
    m_options.disabled = disabled;
    m_disabled->setDisabled(disabled);
    m_button->setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void QVFilledButton::setColor(std::optional<QColor> color) {
    m_options.color = color;
    rebuildContent();
}

void QVFilledButton::refresh() { rebuildContent(); }

void QVFilledButton::updateColors() {
    const QColor k = foreground();
    if (auto* icon = static_cast<KitIconView*>(m_iconView)) icon->setColor(k);
    // The label is restyled only when its colour actually differs.
    if (m_label && m_label->style().color != k) {
        QVTextStyle style = m_label->style();
        style.color = k;
        m_label->setStyle(style);
    }
    m_button->update();
}

void QVFilledButton::rebuildContent() {
    const auto settings = KitTheme::buttonSettings(this);
    m_settings = settings;
    const QString label = labelText();
    const QColor k = foreground();

    // The old row layout is deleted first, because the surface can hold only one layout and a new
    // QHBoxLayout is set on it below.
    delete m_button->layout();
    // Later: this may run inside an event that is still being sent to them.
    for (QWidget* old : {static_cast<QWidget*>(m_iconView), static_cast<QWidget*>(m_label)}) {
        if (!old) continue;
        old->hide();
        // The old widgets are detached at once, so they are neither drawn nor laid out, and
        // deleteLater frees them once control returns to the event loop.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_iconView = nullptr;
    m_label = nullptr;

    auto* row = new QHBoxLayout(m_button);
    row->setContentsMargins(m_options.padding);
    row->setSpacing(int(spacing(settings)));
    const bool withIcon = m_options.icon && showIcon(label, settings);
    if (withIcon) {
        m_iconView = new KitIconView(*m_options.icon, m_options.iconSize, k);
        row->addWidget(m_iconView, 0, Qt::AlignVCenter);
    }
    if (m_options.label) {
        QVTextStyle style;
        style.color = k;
        m_label = new QVLabel(m_options.label, style);
        row->addWidget(m_label, 0, Qt::AlignVCenter);
    }
    // Icon and label together are aligned left; a lone icon or a lone label is centred.
    row->setAlignment(withIcon && m_options.label ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    const int minW = settings && settings->minWidth ? int(*settings->minWidth) : 0;
    const int minH = settings && settings->minHeight ? int(*settings->minHeight) : 0;
    // 40 is the filled button's own height; the theme may ask for more.
    m_button->setMinimumSize(minW, std::max(minH, 40));
    m_button->setCursor(m_options.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_button->updateGeometry();
    m_button->update();
}

void QVFilledButton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // A new theme may bring other sizes, gap or icon rule, not only colours.
        if (KitTheme::buttonSettings(this) != m_settings) rebuildContent();
        else updateColors();
        break;
    case QEvent::LanguageChange:
    // A new language or locale can change the label text, and with it whether the icon shows, so
    // the whole row is rebuilt.
    case QEvent::LocaleChange: rebuildContent(); break;
    default: break;
    }
    QWidget::changeEvent(e);
}
