#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar.h"

#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/extensions/qv_theme_extensions.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <limits>

namespace {

// Title spacing of a bar without a leading control.
constexpr int kTitleSpacing = 16;

QColor background(const ThemeData& t) { return t.appBarTheme.backgroundColor.value_or(t.colorScheme.surface); }
QColor foreground(const ThemeData& t) { return t.appBarTheme.foregroundColor.value_or(t.colorScheme.onSurface); }

} // namespace

QVAppBar::QVAppBar(QWidget* title, std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("qvAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTitleSpacing, 0, 0, 0);
    row->setSpacing(0);
    if (m_title) {
        m_title->setObjectName(QStringLiteral("qvAppBarTitle"));
        row->addWidget(m_title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    row->addStretch(1);
    for (QWidget* action : actions) {
        if (!action) continue;
        auto* wrapper = new QWidget(this);
        wrapper->setObjectName(QStringLiteral("qvAppBarAction"));
        auto* box = new QHBoxLayout(wrapper);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(action);
        row->addWidget(wrapper); // full height: a divider spans the bar, buttons centre themselves
        m_wrappers.push_back(wrapper);
    }
    followTheme();
}

QSizeF QVAppBar::preferredSize() { return {std::numeric_limits<double>::infinity(), double(kHeight)}; }

QSize QVAppBar::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

ThemeData QVAppBar::actionTheme(const ThemeData& theme) {
    ThemeData t = theme;
    t.primaryTextTheme = theme.primaryTextTheme;
    t.iconTheme = IconThemeData{theme.appBarTheme.foregroundColor, std::nullopt, std::nullopt};
    t.setExtensions({QVButtonThemeExtension{.spareFlag = true, .showFilledButtonIcon = true, .showIconButtonIcon = true}});
    return t;
}

// The bar has no theme of its own; it follows the one in force above it and
// hands its actions their override. A theme change above sets the theme
// property of the widget that holds it, which is watched here, since the
// wrappers' own palettes hide a palette change of the window from them.
void QVAppBar::followTheme() {
    if (m_following) return;
    m_following = true;
    QWidget* holder = parentWidget() ? const_cast<QWidget*>(Theme::themedAncestor(parentWidget())) : nullptr;
    if (holder != m_watched) {
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = holder;
        if (holder) holder->installEventFilter(this);
    }
    auto theme = parentWidget() ? Theme::maybeOf(parentWidget()) : nullptr;
    if (!theme) theme = std::make_shared<const ThemeData>(Theme::of(this));
    if (!m_applied || theme != m_applied) {
        m_applied = theme;
        // A style sheet, not a palette: palettes do not pass below a widget
        // that has a style sheet, and the theme sets one at the root.
        const QString fg = foreground(*theme).name(QColor::HexArgb);
        const QString sheet = QStringLiteral("#qvAppBarTitle, #qvAppBarTitle QLabel { color: %1; font-size: %2px; }\n"
                                             "#qvAppBarAction QLabel { color: %1; }")
                                  .arg(fg)
                                  .arg(int(theme->textTheme.titleLarge.fontSize.value_or(22) + 0.5));
        // Setting a sheet re-polishes the whole bar, even when nothing changed.
        if (sheet != styleSheet()) setStyleSheet(sheet);
        const auto actions = std::make_shared<const ThemeData>(actionTheme(*theme));
        for (QWidget* wrapper : m_wrappers) Theme::apply(wrapper, actions);
        update();
    }
    m_following = false;
}

bool QVAppBar::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        followTheme();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool QVAppBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_watched && e->type() == QEvent::DynamicPropertyChange) followTheme();
    return QWidget::eventFilter(watched, e);
}

void QVAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background(m_applied ? *m_applied : Theme::of(this)));
}
