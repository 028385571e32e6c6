#pragma once
// The locale package's own text set, English and Dutch. It holds no shown
// text yet; the picker's labels are fixed.

#include "pkg_locale/src/localizations.h"

#include <QLocale>
#include <QString>

#include <memory>

class PkgLocaleText {
public:
    explicit PkgLocaleText(QString localeName) : m_localeName(std::move(localeName)) {}
    virtual ~PkgLocaleText() = default;

    // "en", "nl": the language the set was made for.
    const QString& localeName() const { return m_localeName; }

    // The set of the nearest localisation scope at or above context; throws when there is none.
    static const PkgLocaleText& of(const QWidget* context);
    // The delegate an application root registers for this set.
    static std::shared_ptr<const LocalizationsDelegateBase> delegate();

private:
    QString m_localeName;
};

class PkgLocaleTextEn : public PkgLocaleText {
public:
    explicit PkgLocaleTextEn(QString localeName = QStringLiteral("en")) : PkgLocaleText(std::move(localeName)) {}
};

class PkgLocaleTextNl : public PkgLocaleText {
public:
    explicit PkgLocaleTextNl(QString localeName = QStringLiteral("nl")) : PkgLocaleText(std::move(localeName)) {}
};

// The set of locale's language (deprecated codes mapped first): en or nl.
// Throws QVException "PkgLocaleText.delegate failed to load unsupported
// locale "<locale>". ..." for any other language.
std::unique_ptr<PkgLocaleText> lookupPkgLocaleText(const QLocale& locale);
