/*
 * Tests the widget localization scopes. Localizations::apply sets a locale on a widget, keeps the
 * sets that each delegate loads for it, and sends LocaleChange to the widgets below. Descendants
 * look up the nearest scope with of, maybeOf, scopeWidgetOf and localeOf. GreetingDelegate counts
 * its loads so the tests can check that a loaded set is reused. GreetingLabel counts LocaleChange
 * events and re-reads its text on each one. The last test checks that PkgLocaleText chooses its
 * set by language alone and maps deprecated language codes to current ones.
 */
#include "pkg_locale/src/l10n/pkg_locale_text.h"
#include "pkg_locale/src/localizations.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The set the test delegate produces; its one field is the text a label shows.
struct Greeting {
    QString hello;
};

class GreetingDelegate final : public LocalizationsDelegate<Greeting> {
public:
    // Mutable because load is const; it lets the first test count real loads, which come to 2
    // after switching nl, en, nl.
    mutable int loads = 0;
    std::shared_ptr<const Greeting> load(const QLocale& locale) const override {
        ++loads;
        // Only the language code counts, so nl_NL and nl_BE both give "Hallo" and every other
        // language gives "Hello".
        const bool dutch = Localizations::languageCode(locale) == QLatin1String("nl");
        return std::make_shared<const Greeting>(Greeting{dutch ? QStringLiteral("Hallo") : QStringLiteral("Hello")});
    }
};

// Shows the greeting and follows the language, as every text widget does.
class GreetingLabel final : public QLabel {
public:
    using QLabel::QLabel;
    int changes = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LocaleChange) {
            ++changes;
            // maybeOf returns null when no scope loaded a Greeting, so the label keeps its old
            // text instead of throwing.
            if (auto* g = Localizations::maybeOf<Greeting>(this)) setText(g->hello);
        }
        // Passes the event on so that QLabel handles it too, including the events that are not
        // locale changes.
        QLabel::changeEvent(e);
    }
};

} // namespace

TEST(Localizations, ChildrenFollowTheScopesLanguageInPlace) {
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* label = new GreetingLabel(middle);
    auto delegate = std::make_shared<GreetingDelegate>();
    const LocalizationsDelegates delegates{delegate, PkgLocaleText::delegate()};

    // The label sits two levels below root, so its "Hallo" shows that the change reached every
    // descendant and that the label found root's scope.
    Localizations::apply(&root, QLocale(QStringLiteral("nl_NL")), delegates);
    EXPECT_EQ(label->text(), QStringLiteral("Hallo"));
    EXPECT_EQ(label->locale().name(), QStringLiteral("nl_NL"));
    EXPECT_EQ(Localizations::of<PkgLocaleText>(label).localeName(), QStringLiteral("nl"));
    EXPECT_EQ(Localizations::of<Greeting>(&root).hello, QStringLiteral("Hallo")); // the root reads its own scope

    // Keeps the Dutch set so the test can check that it stays alive after the switch and that the
    // same object comes back later.
    const Greeting& dutch = Localizations::of<Greeting>(label);
    Localizations::apply(&root, QLocale(QStringLiteral("en_US")), delegates);
    EXPECT_EQ(label->text(), QStringLiteral("Hello"));
    EXPECT_EQ(dutch.hello, QStringLiteral("Hallo")); // earlier sets stay valid

    // Back to Dutch: the loaded set is reused, not reloaded.
    Localizations::apply(&root, QLocale(QStringLiteral("nl_NL")), delegates);
    // One load for Dutch and one for English; the second Dutch apply reuses the first set.
    EXPECT_EQ(delegate->loads, 2);
    EXPECT_EQ(&Localizations::of<Greeting>(label), &dutch);

    // The same locale again still tells the widgets (new delegates show at once).
    const int before = label->changes;
    // Applying the same locale again still sends LocaleChange, so the count rises.
    Localizations::apply(&root, QLocale(QStringLiteral("nl_NL")), delegates);
    EXPECT_GT(label->changes, before);
}

TEST(Localizations, NearestScopeWinsAndMissingScopeIsAClearError) {
    QWidget root;
    auto* inner = new QWidget(&root);
    auto* label = new QLabel(inner);
    Localizations::apply(&root, QLocale(QStringLiteral("en_US")), {PkgLocaleText::delegate()});
    // Nested scopes: the label's nearest scope is inner with nl_BE, which overrides root's en_US.
    Localizations::apply(inner, QLocale(QStringLiteral("nl_BE")), {PkgLocaleText::delegate()});
    EXPECT_EQ(PkgLocaleText::of(label).localeName(), QStringLiteral("nl"));
    EXPECT_EQ(Localizations::scopeWidgetOf(label), inner);
    EXPECT_EQ(Localizations::localeOf(label)->name(), QStringLiteral("nl_BE"));

    // A type no delegate loaded, and a widget outside any scope.
    EXPECT_EQ(Localizations::maybeOf<Greeting>(label), nullptr);
    // A parentless label lies in no scope, so of throws a QVException whose message names the
    // missing type.
    QLabel outside;
    try {
        PkgLocaleText::of(&outside);
        FAIL() << "no scope above";
    } catch (const QVException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No localizations of PkgLocaleText found")))
            << e.message().toStdString();
    }
}

TEST(Localizations, UnsupportedLanguageLoadsNothingForThatDelegate) {
    QWidget root;
    // PkgLocaleText does not support German, so no set is stored, but the widget's locale is still
    // changed.
    Localizations::apply(&root, QLocale(QStringLiteral("de_DE")), {PkgLocaleText::delegate()});
    EXPECT_EQ(Localizations::maybeOf<PkgLocaleText>(&root), nullptr);
    EXPECT_EQ(root.locale().name(), QStringLiteral("de_DE"));
}

TEST(Localizations, DialogsParentedBelowTheRootReadItsScope) {
    QWidget root;
    auto* page = new QWidget(&root);
    Localizations::apply(&root, QLocale(QStringLiteral("en_US")), {PkgLocaleText::delegate()});
    // The dialog has its own window but is parented to page, so the lookup walks page and then
    // root.
    QDialog dialog(page);
    EXPECT_EQ(PkgLocaleText::of(&dialog).localeName(), QStringLiteral("en"));
}

TEST(PkgLocaleText, LanguageDecidesTheSetWhateverTheCountry) {
    struct Case {
        const char* locale;
        const char* set; // "" for an error
    };
    // The country never changes the set; fr_FR is the unsupported case and expects an error that
    // quotes the locale.
    const Case cases[] = {{"nl_NL", "nl"}, {"nl_BE", "nl"}, {"en_US", "en"}, {"en_GB", "en"}, {"fr_FR", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale{QString::fromLatin1(c.locale)};
        // An empty set text marks the cases where isSupported must be false.
        EXPECT_EQ(PkgLocaleText::delegate()->isSupported(locale), *c.set != 0);
        if (*c.set) {
            EXPECT_EQ(lookupPkgLocaleText(locale)->localeName(), QString::fromLatin1(c.set));
            EXPECT_FALSE(PkgLocaleText::delegate()->shouldReload());
        } else {
            try {
                lookupPkgLocaleText(locale);
                FAIL();
            } catch (const QVException& e) {
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("PkgLocaleText.delegate failed to load unsupported locale \"fr_FR\".")));
            }
        }
    }
    // The Dutch set comes from the PkgLocaleTextNl subclass, whatever the country.
    EXPECT_NE(dynamic_cast<const PkgLocaleTextNl*>(lookupPkgLocaleText(QLocale(QStringLiteral("nl_BE"))).get()), nullptr);
    // Deprecated language codes map to the current ones.
    EXPECT_EQ(Localizations::currentLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
    EXPECT_EQ(Localizations::currentLanguageCode(QStringLiteral("in")), QStringLiteral("id"));
    EXPECT_EQ(Localizations::currentLanguageCode(QStringLiteral("ji")), QStringLiteral("yi"));
    EXPECT_EQ(Localizations::currentLanguageCode(QStringLiteral("mo")), QStringLiteral("ro"));
}
