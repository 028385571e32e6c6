/*
 * Footer icon that opens the program's page on the package registry. The constructor wraps the
 * icon in a tap area and a tooltip that shows the registry host, and the click calls ON_Click.
 * pageUrl() builds the address from the registry base and the provided build-version name. A
 * palette change recolours the icon from the current theme.
 */
#include "pkg_widgets/src/common/qv_kravix_page.h"

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/qv_release_check.h"
#include "pkg_widgets/src/common/qv_tap_area.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QUrl>

QVKravixPage::QVKravixPage(QWidget* parent) : QWidget(parent) {
    m_icon = new QVIcon(QVIcons::kravix, std::nullopt, 24);
    // The registry's host name, the same in every language.
    m_tooltip = new QVTooltip([] { return QUrl(QVReleaseCheck::registryAddress()).host(); },
                              new QVTapArea(m_icon, [this] { ON_Click(); }), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The initial colour is set here; later theme changes arrive as PaletteChange in changeEvent.
    paintIcon();
}

// The address is the encoded base plus "/packages/" plus the percent-encoded package name. Without
// a provided record, the name of a default QVBuildVersion is used. An unusable base yields an
// empty string, which ON_Click ignores.
QString QVKravixPage::pageUrl() const {
    const QString base = QVReleaseCheck::registryAddress();
    if (!QVReleaseCheck::isUsableBase(base)) return {};
    const auto provided = QVProvider<QVBuildVersion>::maybeOf(this);
    const QString name = provided ? provided->name : QVBuildVersion{}.name;
    return QString::fromUtf8(QUrl(base).toEncoded() + "/packages/" + QVReleaseCheck::encodeSegment(name));
}

void QVKravixPage::ON_Click() {
    const QString url = pageUrl();
    // A page that cannot be opened shows nothing to the user.
    if (!url.isEmpty()) QVUrlLauncher::open(QUrl(url));
}

void QVKravixPage::changeEvent(QEvent* event) {
    // A theme switch changes the palette, so the icon colour is worked out again.
    if (event->type() == QEvent::PaletteChange) paintIcon();
    QWidget::changeEvent(event);
}

QColor QVKravixPage::iconColor() const {
    // The primary colour in a light theme, the icon theme's colour in a dark one.
    const ThemeData& theme = Theme::of(this);
    // In a dark theme, a missing icon-theme colour falls back to onSurface.
    if (theme.brightness() == Brightness::dark) return theme.iconTheme.color.value_or(theme.colorScheme.onSurface);
    return theme.colorScheme.primary;
}

void QVKravixPage::paintIcon() { m_icon->setColor(iconColor()); }
