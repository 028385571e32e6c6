/*
 * Checks the counter's English and Dutch texts, and that a locale in any other language throws a
 * QVException naming that locale.
 */
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

#include "pkg_core/src/exceptions/qv_exception.h"

#include <gtest/gtest.h>

namespace {

TEST(MirvoPelkCounterText, EnglishAndDutchTexts) {
    // The lookup returns a reference to one text object per language, which is why the country
    // test below can compare addresses.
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

// FAIL() is reached only if the lookup returns. The catch requires the exception message to name
// de_DE.
TEST(MirvoPelkCounterText, OtherLanguagesFailNamingTheLocale) {
    try {
        lookupMirvoPelkCounterText(QLocale(QStringLiteral("de_DE")));
        FAIL() << "German has no text set";
    } catch (const QVException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("de_DE"))) << e.what();
    }
}

} // namespace
