/*
 * PickerTree adds, below AppTree's navigator, a QVLocaleModel provider and a bar holding a
 * QVLocalePicker. It applies a localization scope with the package's delegate to the window, then
 * shows it and settles. The tests cover showing the current country, picking (including a repeat
 * pick), the disabled state, picking without an application, and the two country labels.
 */
#include "locale_fixtures.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_dark_mode/src/qv_dark_mode_model.h"
#include "pkg_dark_mode/src/qv_dark_mode_toggle_button.h"
#include "pkg_locale/src/l10n/pkg_locale_text.h"
#include "pkg_locale/src/localizations.h"
#include "pkg_locale/src/qv_locale_model.h"
#include "pkg_locale/src/qv_locale_picker.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/models/qv_theme_model.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Window > application > navigator > locale model > (scope) bar with the picker.
class PickerTree : public AppTree {
public:
    explicit PickerTree(const QString& locale) {
        // The base constructor has cleared the default, so it is set here, before the picker
        // builds its drop-down for that country.
        Intl::setDefaultLocale(locale);
        auto* provider = new QVProvider<QVLocaleModel>([this](QWidget*) { return model; }, false);
        bar = new QWidget;
        auto* layout = new QHBoxLayout(bar);
        picker = new QVLocalePicker(false);
        layout->addWidget(picker);
        provider->setChild(bar);
        navigator->setLayout(new QHBoxLayout);
        navigator->layout()->setContentsMargins(0, 0, 0, 0);
        navigator->layout()->addWidget(provider);
        // Applied after the tree is complete, so the scope on the window covers the picker.
        Localizations::apply(&window, model->localeObject(), {PkgLocaleText::delegate()});
        window.show();
        settle();
    }
    QComboBox* dropDown() const { return picker->findChild<QComboBox*>(); }
    // Drains the model's second notification, sends pending deferred deletions so a replaced
    // drop-down is gone before findChild looks, then handles the remaining events.
    static void settle() {
        drainMicrotasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<QVLocaleModel> model = std::make_shared<QVLocaleModel>();
    QWidget* bar = nullptr;
    QVLocalePicker* picker = nullptr;
};

// Counts exact ARGB matches only.
int pixelsOf(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
    return n;
}

} // namespace

TEST(QVLocalePicker, ShowsTheCurrentCountry) {
    PickerTree tree(QStringLiteral("nl_NL"));
    ASSERT_NE(tree.dropDown(), nullptr);
    EXPECT_EQ(tree.dropDown()->currentText(), QStringLiteral("Nederlands"));
    EXPECT_EQ(tree.dropDown()->count(), 2);
    EXPECT_EQ(tree.dropDown()->itemText(1), QStringLiteral("English"));
    // The drop-down's size hint fixes its height at 48.
    EXPECT_EQ(tree.dropDown()->height(), 48);
}

TEST(QVLocalePicker, PickingSwitchesAtOnceAndStoresTheChoice) {
    PickerTree tree(QStringLiteral("nl_NL"));
    int notes = 0;
    tree.model->addListener([&] { ++notes; });
    QComboBox* before = tree.dropDown();

    // The key moves the closed combo box to the next item and emits activated, so the locale and
    // the cookie change before any event processing.
    QTest::keyClick(before, Qt::Key_Down); // to "English"
    EXPECT_EQ(tree.model->locale(), QStringLiteral("en_US"));
    EXPECT_EQ(tree.app->cookies[QStringLiteral("userlocale")], QStringLiteral("en_US"));
    PickerTree::settle();
    ASSERT_NE(tree.dropDown(), nullptr);
    EXPECT_NE(tree.dropDown(), before); // a fresh drop-down for the new country
    EXPECT_EQ(tree.dropDown()->currentText(), QStringLiteral("English"));

    // The country already shown: stored again, no notification.
    notes = 0;
    const int writes = tree.app->writes;
    // Re-picking "en_US" writes the cookie again; setLocale returns early, so no listener is
    // notified.
    emit tree.dropDown()->activated(1);
    EXPECT_EQ(tree.app->writes, writes + 1);
    PickerTree::settle();
    EXPECT_EQ(notes, 0);

    QTest::keyClick(tree.dropDown(), Qt::Key_Up);
    EXPECT_EQ(tree.app->cookies[QStringLiteral("userlocale")], QStringLiteral("nl_NL"));
    EXPECT_EQ(tree.model->locale(), QStringLiteral("nl_NL"));
}

TEST(QVLocalePicker, DisabledIgnoresInputAndDrawsGrey) {
    PickerTree tree(QStringLiteral("en_US"));
    const QImage enabled = tree.picker->grab().toImage();
    // Disables the combo box itself, so the key and the click below reach no pick and no write.
    tree.picker->setPickerDisabled(true);
    QTest::keyClick(tree.dropDown(), Qt::Key_Up);
    QTest::mouseClick(tree.dropDown(), Qt::LeftButton);
    EXPECT_EQ(tree.model->locale(), QStringLiteral("en_US"));
    EXPECT_EQ(tree.app->writes, 0);
    const QImage disabled = tree.picker->grab().toImage();
    // Text and arrow turn grey (the flag may hold a few such pixels anyway).
    EXPECT_GT(pixelsOf(disabled, QVLocalePicker::kDisabledColor), pixelsOf(enabled, QVLocalePicker::kDisabledColor) + 20);
}

TEST(QVLocalePicker, WithoutApplicationTheChoiceTakesEffectUnstored) {
    AppTree bare(false);
    PickerTree tree(QStringLiteral("nl_NL"));
    // Without an attached key, ON_ValuePicked finds no root and stores nothing, but
    // model.setLocale still runs.
    navigatorKey().attach(nullptr);
    QTest::keyClick(tree.dropDown(), Qt::Key_Down);
    EXPECT_EQ(tree.model->locale(), QStringLiteral("en_US"));
    EXPECT_EQ(tree.app->writes, 0);
}

TEST(QVLocalePicker, OnlyNlAndUsHaveLabels) {
    EXPECT_EQ(QVLocalePicker::translateCountry(QStringLiteral("NL")), QStringLiteral("Nederlands"));
    EXPECT_EQ(QVLocalePicker::translateCountry(QStringLiteral("US")), QStringLiteral("English"));
    try {
        QVLocalePicker::translateCountry(QStringLiteral("DE"));
        FAIL();
    } catch (const QVException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unhandled DE isoCode"));
    }
}
