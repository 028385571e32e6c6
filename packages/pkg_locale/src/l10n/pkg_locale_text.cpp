/*
 * Connects the locale package's text set to the Localizations scopes. The delegate loads a set
 * through lookupPkgLocaleText, and of() returns the set that the nearest scope holds for a widget.
 */
#include "pkg_locale/src/l10n/pkg_locale_text.h"

#include "pkg_core/src/exceptions/qv_exception.h"

namespace {

class PkgLocaleTextDelegate final : public LocalizationsDelegate<PkgLocaleText> {
public:
    std::shared_ptr<const PkgLocaleText> load(const QLocale& locale) const override {
        return lookupPkgLocaleText(locale);
    }
};

} // namespace

const PkgLocaleText& PkgLocaleText::of(const QWidget* context) {
    return Localizations::of<PkgLocaleText>(context);
}

std::shared_ptr<const LocalizationsDelegateBase> PkgLocaleText::delegate() {
    // One shared delegate object is created on the first call and returned every time after.
    static const auto instance = std::make_shared<const PkgLocaleTextDelegate>();
    return instance;
}

std::unique_ptr<PkgLocaleText> lookupPkgLocaleText(const QLocale& locale) {
    const QString language = Localizations::languageCode(locale);
    if (language == QLatin1String("en")) return std::make_unique<PkgLocaleTextEn>();
    if (language == QLatin1String("nl")) return std::make_unique<PkgLocaleTextNl>();
    // apply skips delegates whose isSupported rejects the locale, and isSupported accepts only en
    // and nl, so apply does not reach this throw. Calling lookupPkgLocaleText directly with
    // another language does.
    throw QVException(QStringLiteral("PkgLocaleText.delegate failed to load unsupported locale \"") + locale.name() +
                      QStringLiteral("\". The generated text set of the locale package has no variant for this "
                                     "language; it is out of step with the delegate's supported locales."));
}
