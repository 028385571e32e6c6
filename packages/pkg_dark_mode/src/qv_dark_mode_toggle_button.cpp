/*
 * Builds the app-bar light/dark switch. A QVConsumer of the provided QVDarkModeModel creates a
 * TapArea whose icon is the moon while the mode is light and the sun otherwise. A click on that
 * area toggles the model inside runGuarded, and the outer widget has a fixed height of kIconSize
 * with kRightPadding to the right.
 */
#include "pkg_dark_mode/src/qv_dark_mode_toggle_button.h"

#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// A tappable area around the icon, without a focus highlight of its own.
class TapArea final : public QAbstractButton {
public:
    TapArea(QVIcons icon, QWidget* parent = nullptr) : QAbstractButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* glyph = new QVIcon(icon, std::nullopt, QVDarkModeToggleButton::kIconSize);
        // Mouse events pass through the glyph, so clicks land on the TapArea itself.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(glyph);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override {
        // kIconSize is a double; the cast gives a 24 by 24 hint.
        const int side = static_cast<int>(QVDarkModeToggleButton::kIconSize);
        return {side, side};
    }

protected:
    // QAbstractButton::paintEvent is pure virtual, so an override is required. Leaving it empty
    // means only the child icon draws.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

QVDarkModeToggleButton::QVDarkModeToggleButton(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    // The right margin of 12 plus the 24-wide area is why the test expects a size hint of 36 by
    // 24.
    layout->setContentsMargins(0, 0, kRightPadding, 0);
    layout->addWidget(new QVConsumer<QVDarkModeModel>([](QWidget*, QVDarkModeModel& model, QWidget*) {
        auto* area = new TapArea(model.mode() == ThemeMode::light ? QVIcons::darkMode : QVIcons::lightMode);
        // The area is the connection's context, so the connection ends with the area. toggleMode
        // may rethrow a storing failure after notifying; running it through runGuarded is where
        // the tests expect it reported once as an error text.
        QObject::connect(area, &QAbstractButton::clicked, area, [&model] { runGuarded([&] { model.toggleMode(); }); });
        return area;
    }));
    setFixedHeight(static_cast<int>(kIconSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
