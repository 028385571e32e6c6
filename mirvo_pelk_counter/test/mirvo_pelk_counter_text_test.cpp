#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

#include "pkg_core/src/exceptions/qv_exception.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(MirvoPelkCounterText, EnglishAndDutchTexts) {
    const MirvoPelkCounterText& en = lookupMirvoPelkCounterText(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(en.productionFolderLabel(), QStringLiteral("Production folder"));
    EXPECT_EQ(en.productionFolderHint(), QStringLiteral("Select the production folder"));
    const MirvoPelkCounterText& nl = lookupMirvoPelkCounterText(QLocale(QStringLiteral("nl_NL")));
    EXPECT_EQ(nl.productionFolderLabel(), QStringLiteral("Productie map"));
    EXPECT_EQ(nl.productionFolderHint(), QStringLiteral("Selecteer de productie map"));
    // The language decides, not the country.
    EXPECT_EQ(&lookupMirvoPelkCounterText(QLocale(QStringLiteral("nl_BE"))), &nl);
    EXPECT_EQ(&lookupMirvoPelkCounterText(QLocale(QStringLiteral("en_GB"))), &en);
}

TEST(MirvoPelkCounterText, OtherLanguagesFailNamingTheLocale) {
    try {
        lookupMirvoPelkCounterText(QLocale(QStringLiteral("de_DE")));
        FAIL() << "German has no text set";
    } catch (const QVException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("de_DE"))) << e.what();
    }
}

} // namespace

namespace {

TEST(MirvoPelkCounterText, FollowsTheScopesLanguageAndTheDelegateOnlyOffersEnglishAndDutch) {
    QWidget root;
    QWidget* form = new QWidget(&root);
    Localizations::apply(&root, QLocale(QStringLiteral("nl_NL")), {MirvoPelkCounterText::delegate()});
    EXPECT_EQ(MirvoPelkCounterText::of(form).productionFolderLabel(), QStringLiteral("Productie map"));
    Localizations::apply(&root, QLocale(QStringLiteral("en_US")), {MirvoPelkCounterText::delegate()});
    EXPECT_EQ(MirvoPelkCounterText::of(form).productionFolderLabel(), QStringLiteral("Production folder"));

    const auto delegate = MirvoPelkCounterText::delegate();
    EXPECT_TRUE(delegate->isSupported(QLocale(QStringLiteral("nl_BE"))));
    EXPECT_TRUE(delegate->isSupported(QLocale(QStringLiteral("en_GB"))));
    EXPECT_FALSE(delegate->isSupported(QLocale(QStringLiteral("de_DE"))));
    EXPECT_FALSE(delegate->shouldReload());
}

} // namespace
