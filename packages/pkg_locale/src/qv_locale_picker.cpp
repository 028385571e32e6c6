#include "pkg_locale/src/qv_locale_picker.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_icons/src/assets/qv_flags.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_icons/src/widgets/qv_icon_theme.h"
#include "pkg_locale/src/l10n/pkg_locale_text.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_themes/src/base/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QSvgRenderer>

#include <functional>
#include <map>

namespace {

const Logger& logger() {
    return Logger::get(QStringLiteral("QVLocalePicker"));
}

const QStringList kCountries = {QStringLiteral("NL"), QStringLiteral("US")};
constexpr int kItemHeight = 48;
constexpr int kGap = 8;
constexpr int kArrowSize = 24;
const QSize kFlagSize(28, 21);  // 4:3 drawing
const QSize kFlagBox(30, 23);   // inside a white box with an inner margin of 1

// Each flag is read once: the picker draws its flag on every repaint and
// rebuilds its drop-down on every change of language. The renderers go with
// the application.
QSvgRenderer& flagRenderer(const QString& country) {
    static QPointer<QObject> owner;
    if (!owner) owner = new QObject(qApp);
    auto* renderer = owner->findChild<QSvgRenderer*>(country, Qt::FindDirectChildrenOnly);
    if (!renderer) {
        renderer = new QSvgRenderer(qvFlagResource(country), owner);
        renderer->setObjectName(country);
    }
    return *renderer;
}

// The flag in its white box, drawn at the painter's pixel ratio.
void paintFlag(QPainter* p, const QRectF& box, const QString& country) {
    p->fillRect(box, Qt::white);
    flagRenderer(country).render(p, box.adjusted(1, 1, -1, -1));
}

// A list entry's flag, drawn once per country at twice the size.
QIcon flagIcon(const QString& country) {
    static std::map<QString, QImage> drawn;
    auto it = drawn.find(country);
    if (it == drawn.end()) {
        QPixmap pixmap(kFlagBox * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintFlag(&p, QRectF(QPointF(0, 0), QSizeF(kFlagBox)), country);
        p.end();
        it = drawn.emplace(country, pixmap.toImage()).first;
    }
    return QIcon(QPixmap::fromImage(it->second));
}

class ItemHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// The drop-down of one country; the picker makes a new one per language.
class LocaleDropDown final : public QComboBox {
public:
    LocaleDropDown(const QString& country, std::function<bool()> disabled, std::function<void(const QString&)> picked)
        : m_disabled(std::move(disabled)) {
        setItemDelegate(new ItemHeightDelegate(this));
        setIconSize(kFlagBox);
        for (const QString& code : kCountries) addItem(flagIcon(code), QVLocalePicker::translateCountry(code), code);
        setCurrentIndex(kCountries.indexOf(country));
        updateGeometry();
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QComboBox::activated, this, [this, picked = std::move(picked)](int index) {
            picked(itemData(index).toString());
        });
    }

    QSize sizeHint() const override {
        const int text = fontMetrics().horizontalAdvance(currentText());
        return {kFlagBox.width() + kGap + text + kGap + kArrowSize, kItemHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void showPopup() override {
        listFollowsTheme();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_disabled() ? QColor::fromRgba(QVLocalePicker::kDisabledColor) : ambientIconColor(this);
        const QString country = currentData().toString();
        const QRectF flag(0, (height() - kFlagBox.height()) / 2.0, kFlagBox.width(), kFlagBox.height());
        paintFlag(&p, flag, country);
        const QRectF text(flag.right() + kGap, 0, width() - flag.right() - kGap - kArrowSize, height());
        p.setPen(color);
        p.setFont(font());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, currentText());
        const QRectF arrow(width() - kArrowSize, (height() - kArrowSize) / 2.0, kArrowSize, kArrowSize);
        QVIcon::paint(&p, arrow, QVIcons::dropDown, color);
        if (hasFocus()) {
            QColor focus = color;
            focus.setAlphaF(0.12f);
            p.fillRect(rect(), focus);
        }
    }

private:
    // Qt opens the list in the application's palette, a light one that the
    // theme does not reach: below the app bar's style sheet the list and
    // each of its parts keep a palette of their own. A dark theme gives them
    // its own; a light one leaves them Qt's.
    void listFollowsTheme() {
        const ThemeData& theme = Theme::of(this);
        const QPalette palette = theme.brightness() == Brightness::dark ? Theme::paletteOf(theme) : QPalette();
        QWidget* list = view()->window();
        list->setPalette(palette);
        for (QWidget* part : list->findChildren<QWidget*>()) part->setPalette(palette);
    }

    std::function<bool()> m_disabled;
};

} // namespace

QVLocalePicker::QVLocalePicker(bool disabled, QString cookieKey, QWidget* parent)
    : QWidget(parent), m_disabled(disabled), m_cookieKey(std::move(cookieKey)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVConsumer<QVLocaleModel>([this](QWidget* context, QVLocaleModel& model, QWidget*) {
        return buildDropDown(context, model);
    }), 0, Qt::AlignCenter);
}

void QVLocalePicker::setPickerDisabled(bool disabled) {
    m_disabled = disabled;
    for (auto* dropDown : findChildren<QComboBox*>()) {
        dropDown->setEnabled(!disabled);
        dropDown->update();
    }
}

QString QVLocalePicker::translateCountry(const QString& isoCode) {
    if (isoCode == QLatin1String("NL")) return QStringLiteral("Nederlands");
    if (isoCode == QLatin1String("US")) return QStringLiteral("English");
    throw QVException(QStringLiteral("Unhandled ") + isoCode + QStringLiteral(" isoCode"));
}

QWidget* QVLocalePicker::buildDropDown(QWidget* context, QVLocaleModel& model) {
    // The package's texts hold nothing the picker shows; a picker built
    // before its scope is loaded must still show.
    (void)Localizations::maybeOf<PkgLocaleText>(context);
    auto* dropDown = new LocaleDropDown(
        model.country(), [this] { return m_disabled; },
        [this, &model](const QString& country) {
            runGuarded([&] { ON_ValuePicked(findChild<QComboBox*>(), model, country); });
        });
    dropDown->setEnabled(!m_disabled);
    return dropDown;
}

void QVLocalePicker::ON_ValuePicked(QWidget* context, QVLocaleModel& model, const QString& country) {
    QV_TRACE(logger(), country);
    const QString locale = country == QLatin1String("NL") ? QStringLiteral("nl_NL") : QStringLiteral("en_US");
    if (auto provided = QVProvider<QVLocaleModel>::maybeOf(context)) provided->setLocale(locale);
    if (QWidget* root = navigatorKey().currentContext()) {
        if (auto app = QVProvider<IApplication>::maybeOf(root)) app->setCookie(m_cookieKey, locale);
    }
    model.setLocale(locale);
}
