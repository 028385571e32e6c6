/*
 * Builds the runner page. An app bar holds a hook slot, the language picker and the dark-mode
 * switch. A body column holds the taken form and the worker runner, and two footers and a progress
 * box float over the body. Provider look-ups wait until the view is placed (attach()). From then
 * on, the busy flag and the progress model drive refresh() and placeOverlays().
 */
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"

#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar_actions_divider.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_scaffold.h"
#include "pkg_dark_mode/src/qv_dark_mode_toggle_button.h"
#include "pkg_locale/src/qv_locale_picker.h"
#include "pkg_simple_runner/src/application/empty_page.h"
#include "pkg_simple_runner/src/pages/simple_runner_page.h"
#include "pkg_simple_runner/src/pages/worker_progress.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/vo/footer_widgets_builder.h"
#include "pkg_simple_runner/src/vo/header_widgets_builder.h"
#include "pkg_simple_runner/src/widgets/feedback_button.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_about.h"
#include "pkg_widgets/src/common/qv_build_version_text.h"
#include "pkg_widgets/src/common/qv_kravix_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* hBox(std::initializer_list<QWidget*> widgets, int spacing, QMargins margins = {}) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) layout->addWidget(w, 0, Qt::AlignVCenter);
    return box;
}

// The footer's icons stand on the page itself, where a dark theme's icon
// colour, a grey, fades away: there they take the nearest shade that stands out.
std::shared_ptr<const ThemeData> footerTheme(const std::shared_ptr<const ThemeData>& theme) {
    // Light themes are used as they are; only a dark one gets a copy with its icon colour
    // adjusted.
    if (theme->brightness() != Brightness::dark) return theme;
    auto footer = std::make_shared<ThemeData>(*theme);
    footer->iconTheme.color = KitTheme::legible(theme->iconTheme.color.value_or(theme->colorScheme.onSurface),
                                                theme->scaffoldBackgroundColor);
    return footer;
}

} // namespace

SimpleRunnerPageView::SimpleRunnerPageView(SimpleRunnerPageController& state) : QVStatefulWidgetView(state) {
    SimpleRunnerPage& page = widget();

    // Header actions: (header hook, language picker), divider, dark-mode switch.
    m_localePicker = new QVLocalePicker(false, QStringLiteral("userlocale"));
    // Providers cannot be read before placement, so the header row is built around a placeholder.
    m_headerHook = new QWidget; // replaced by the hook's control once placed
    auto* headerRow = hBox({m_headerHook, m_localePicker}, 20);
    auto* toggle = hBox({new QVDarkModeToggleButton}, 0, QMargins(0, 0, QVDarkModeToggleButton::kRightPadding, 0));
    auto* appBar = new QVAppBar(pageTitleRow(page.title()), {headerRow, new QVAppBarActionsDivider, toggle});

    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(0);
    if (QWidget* form = page.takeForm()) column->addWidget(form);
    m_runner = new WorkerRunner(false, page.timers(), nullptr, page.formState());
    column->addWidget(m_runner, 1);

    // The footers are children of the body but not in its layout, so placeOverlays() positions
    // them by hand.
    m_footerLeft = new QWidget(m_body);
    m_footerRight = new QVBuildVersionText(m_body);
    // The filter passes the body's resizes, layout requests and palette changes to this view.
    m_body->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVScaffold(appBar, m_body, true, false));

    QVProviderScope::whenPlaced(this, [this] { attach(); });
}

SimpleRunnerPageView::~SimpleRunnerPageView() {
    // Both listeners capture this, so they are removed before the view goes.
    if (m_busy) m_busy->removeListener(m_busyListener);
    if (const auto& model = state().model()) model->removeListener(m_modelListener);
}

void SimpleRunnerPageView::attach() {
    // Runs once the view is placed, when the providers above it can be found.
    m_busy = ReadContext::read<BusyProvider>(this);
    m_busyListener = m_busy->addListener([this] { refresh(); });
    m_modelListener = state().model()->addListener([this] {
        // The progress box, once made, follows each model change and is recentred because its size
        // may change.
        if (m_progress) m_progress->update(*state().model());
        placeOverlays();
    });

    // The hooks' controls, built with their rows as context.
    auto* header = m_headerHook->parentWidget();
    QWidget* hook = ReadContext::read<HeaderWidgetsBuilder>(header)->builder(header);
    delete header->layout()->replaceWidget(m_headerHook, hook); // the old item is ours to delete
    // The layout no longer holds the placeholder but does not delete it, so it is deleted here.
    delete m_headerHook;
    m_headerHook = hook;

    auto* footer = new QHBoxLayout(m_footerLeft);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(10);
    footer->addWidget(new QVAbout(widget().title()));
    footer->addWidget(new QVKravixPage);
    footer->addWidget(new FeedbackButton);
    footer->addWidget(ReadContext::read<FooterWidgetsBuilder>(m_footerLeft)->builder(m_footerLeft));
    footerFollowsTheme();
    refresh();
}

void SimpleRunnerPageView::footerFollowsTheme() {
    // Does nothing until the body, the footer and a theme all exist, and reapplies only when the
    // theme object changes.
    const auto theme = m_body && m_footerLeft ? Theme::maybeOf(m_body) : nullptr;
    if (!theme || theme == m_footerThemeOf) return;
    m_footerThemeOf = theme;
    Theme::apply(m_footerLeft, footerTheme(theme));
}

WorkerProgress* SimpleRunnerPageView::progress() {
    // Made on first use, hidden, and filled from the model, so it appears with current numbers.
    if (!m_progress && m_body) {
        m_progress = new WorkerProgress(m_body);
        m_progress->hide();
        m_progress->update(*state().model());
    }
    return m_progress;
}

void SimpleRunnerPageView::refresh() {
    // Without a busy provider, as before attach(), the page counts as idle.
    const bool busy = m_busy && m_busy->isBusy();
    if (m_runner) m_runner->setBusy(busy);
    if (m_localePicker) m_localePicker->setPickerDisabled(busy);
    // Not needed for the first frame: made with the first job.
    if (busy) progress();
    if (m_progress) {
        m_progress->update(*state().model());
        m_progress->setVisible(busy);
    }
    placeOverlays();
}

bool SimpleRunnerPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeOverlays();
    // A new theme reaches the page before the footer, which holds one of its own.
    if (watched == m_body && event->type() == QEvent::PaletteChange) footerFollowsTheme();
    return QVStatefulWidgetView::eventFilter(watched, event);
}

void SimpleRunnerPageView::placeOverlays() {
    if (!m_body) return;
    const QSize size = m_body->size();
    if (m_progress && m_progress->isVisible()) {
        m_progress->adjustSize();
        // Centred in the body: a 300×100 box in an 800×600 body goes to (250, 250).
        m_progress->move((size.width() - m_progress->width()) / 2, (size.height() - m_progress->height()) / 2);
        m_progress->raise();
    }
    for (QWidget* footer : {m_footerLeft.data(), m_footerRight.data()}) {
        if (!footer) continue;
        footer->adjustSize();
        if (footer == m_footerRight) {
            // The build line keeps its width; a download link longer than
            // the room beside the left footer is cut short.
            const int room = size.width() - 20 - (m_footerLeft ? 20 + m_footerLeft->width() + 20 : 20);
            footer->resize(std::max(footer->minimumSizeHint().width(), std::min(footer->width(), room)),
                           footer->height());
        }
        const int x = footer == m_footerLeft ? 20 : size.width() - 20 - footer->width();
        // Both footers sit 10 px above the body's bottom: the left one at x 20, the right one
        // ending 20 px from the right edge.
        footer->move(x, size.height() - 10 - footer->height());
        footer->raise();
    }
}
