#pragma once
// The program's own texts (the production-folder selector). Every other text
// of the job is English or the shell's; the report's headings are Dutch.

#include <QLocale>
#include <QString>
#include <QStringList>

class MirvoPelkCounterText {
public:
    virtual ~MirvoPelkCounterText() = default;

    // The language code of this text set ("en", "nl").
    virtual QString localeName() const = 0;

    virtual QString productionFolderLabel() const = 0;
    virtual QString productionFolderHint() const = 0;

    // The languages there is a text set for.
    static const QStringList& supportedLanguages();
};

// The text set of the locale's language; throws QVException naming the
// locale for a language without one.
const MirvoPelkCounterText& lookupMirvoPelkCounterText(const QLocale& locale);
