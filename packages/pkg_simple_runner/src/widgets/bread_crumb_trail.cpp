/*
 * Lays out the step labels with place(width), which both the size hints and painting call, so the
 * measured height and the drawn lines always agree. Wrapping depends on width, so the widget
 * reports height-for-width to its layout. Text colour is taken from the theme at paint time and
 * made legible against the backdrop when one is set.
 */
#include "pkg_simple_runner/src/widgets/bread_crumb_trail.h"

#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/kit_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

BreadCrumbTrail::BreadCrumbTrail(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BreadCrumbTrail::setItems(const QStringList& items) {
    // An equal list triggers neither a re-layout nor a repaint.
    if (items == m_items) return;
    m_items = items;
    // A new list can change the line count and so the height.
    updateGeometry();
    update();
}

void BreadCrumbTrail::setBackdrop(std::function<QColor()> backdrop) {
    m_backdrop = std::move(backdrop);
    update();
}

QColor BreadCrumbTrail::textColor() const {
    const QColor on = Theme::of(this).colorScheme.onSecondary;
    // With no backdrop, the theme colour is used as it is.
    return m_backdrop ? KitTheme::legible(on, m_backdrop()) : on;
}

// The chevron is never smaller than 16 pixels, even under a small font.
int BreadCrumbTrail::chevronSize() const { return std::max(16, fontMetrics().height()); }

// Items and chevrons left to right; an item that does not fit the rest of a
// line starts the next one, together with the chevron before it.
std::vector<BreadCrumbTrail::Placed> BreadCrumbTrail::place(int width) const {
    std::vector<Placed> out;
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = std::max(fm.height(), chevronSize());
    const int chevron = chevronSize();
    int x = 0;
    int y = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const int textWidth = fm.horizontalAdvance(m_items[i]);
        const int needed = (i > 0 ? chevron : 0) + textWidth;
        // Only later items wrap, so a first item wider than the row stays on the first line and is
        // clipped.
        if (i > 0 && x + needed > width) {
            x = 0;
            y += lineHeight;
        }
        if (i > 0) {
            // The chevron is centred in the line: a line height of 20 with a chevron of 16 puts it
            // 2 pixels down.
            out.push_back({QRect(x, y + (lineHeight - chevron) / 2, chevron, chevron), -1});
            x += chevron;
        }
        out.push_back({QRect(x, y, textWidth, lineHeight), i});
        x += textWidth;
    }
    return out;
}

int BreadCrumbTrail::heightForWidth(int width) const {
    if (m_items.isEmpty()) return 0;
    const auto placed = place(width);
    // Places are in line order, so the last top plus one line height is the total height: two
    // lines of 20 give 40.
    return placed.back().rect.top() + std::max(fontMetrics().height(), chevronSize());
}

QSize BreadCrumbTrail::sizeHint() const {
    // One line when there is room for it.
    const auto placed = place(std::numeric_limits<int>::max() / 2);
    // QRect::right is inclusive, hence the added 1.
    const int width = placed.empty() ? 0 : placed.back().rect.right() + 1;
    return {width, heightForWidth(width)};
}

// Width 0 lets the trail shrink and wrap, but never below one line.
QSize BreadCrumbTrail::minimumSizeHint() const { return {0, m_items.isEmpty() ? 0 : fontMetrics().height()}; }

void BreadCrumbTrail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const QColor color = textColor();
    p.setPen(color);
    for (const Placed& placed : place(width())) {
        // Places come with a growing top, so the first one below the widget ends the loop.
        if (placed.rect.top() >= height()) break;
        if (placed.item < 0) QVIcon::paint(&p, QRectF(placed.rect), QVIcons::next, color);
        else p.drawText(placed.rect, Qt::AlignLeft | Qt::AlignVCenter, m_items[placed.item]);
    }
}

void BreadCrumbTrail::changeEvent(QEvent* event) {
    switch (event->type()) {
    // A new font changes the text widths and line height, so the geometry is renewed as well.
    case QEvent::FontChange:
        updateGeometry();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange: update(); break;
    default: break;
    }
    QWidget::changeEvent(event);
}
