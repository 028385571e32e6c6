/*
 * Supplies the shell's texts in English or Dutch. of() takes a widget's locale, or the default
 * locale when there is no widget. lookupSimpleRunnerText() picks the set by language alone, and
 * each set is a stateless subclass whose methods return fixed strings. isSupported() accepts the
 * same two languages as the lookup switch, so a caller can check first and avoid the throw.
 */
#include "pkg_simple_runner/src/l10n/simple_runner_text.h"

#include "pkg_core/src/exceptions/qv_exception.h"

#include <QWidget>

// Tells the language by the concrete class, so the answer needs no locale and holds wherever the
// instance is passed.
bool SimpleRunnerText::isDutch() const { return dynamic_cast<const SimpleRunnerTextNl*>(this) != nullptr; }

std::shared_ptr<const SimpleRunnerText> SimpleRunnerText::of(const QWidget* context) {
    // A null context falls back to a default-constructed QLocale, the application's default
    // locale; an unsupported language throws from the lookup.
    return lookupSimpleRunnerText(context ? context->locale() : QLocale());
}

bool SimpleRunnerText::isSupported(const QLocale& locale) {
    // QLocale already maps deprecated codes ("iw", "in" ...) to current ones.
    return locale.language() == QLocale::English || locale.language() == QLocale::Dutch;
}

// Makes a new instance on each call. Country and script are ignored, so nl_BE and nl_NL both get
// the Dutch set.
std::shared_ptr<const SimpleRunnerText> lookupSimpleRunnerText(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::English: return std::make_shared<SimpleRunnerTextEn>();
    case QLocale::Dutch: return std::make_shared<SimpleRunnerTextNl>();
    default: break;
    }
    // Every language other than English or Dutch ends here; for example, a German locale throws
    // with its name, such as de_DE, in the message.
    throw QVException(QStringLiteral("SimpleRunnerText.delegate failed to load unsupported locale \"") + locale.name() +
                      QStringLiteral("\". This is likely an issue with the shell's text sets: every supported "
                                     "language needs its own SimpleRunnerText class."));
}

// English set: fixed strings only; the runner page adds the trailing dots to ready() itself.
QString SimpleRunnerTextEn::startProcessing() const { return QStringLiteral("Start processing"); }
QString SimpleRunnerTextEn::processing() const { return QStringLiteral("Processing"); }
QString SimpleRunnerTextEn::abortProcessing() const { return QStringLiteral("Abort processing"); }
QString SimpleRunnerTextEn::error() const { return QStringLiteral("Error"); }
QString SimpleRunnerTextEn::ready() const { return QStringLiteral("Ready"); }
QString SimpleRunnerTextEn::processingAborted() const {
    return QStringLiteral("Processing is aborted, output may be incomplete (or removed)!");
}
QString SimpleRunnerTextEn::completedWithErrors() const { return QStringLiteral("Completed with errors"); }
QString SimpleRunnerTextEn::completedWithWarnings() const { return QStringLiteral("Completed with warnings"); }
QString SimpleRunnerTextEn::brewOutdated() const {
    return QStringLiteral(
        "Please consider updating your brew dependencies in a terminal with the `brew upgrade` command...");
}
QString SimpleRunnerTextEn::sqlConnectorFailed() const {
    return QStringLiteral("Error: Cannot start SQL service connector. Address already in use.");
}

// The Dutch set mirrors the English one method for method. Every pure virtual of the base must be
// overridden in both subclasses, so a new text needs an entry in each.
QString SimpleRunnerTextNl::startProcessing() const { return QStringLiteral("Start verwerking"); }
QString SimpleRunnerTextNl::processing() const { return QStringLiteral("Verwerken"); }
QString SimpleRunnerTextNl::abortProcessing() const { return QStringLiteral("Stop verwerking"); }
QString SimpleRunnerTextNl::error() const { return QStringLiteral("Fout"); }
QString SimpleRunnerTextNl::ready() const { return QStringLiteral("Klaar"); }
QString SimpleRunnerTextNl::processingAborted() const {
    return QStringLiteral("Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!");
}
QString SimpleRunnerTextNl::completedWithErrors() const { return QStringLiteral("Voltooid met fouten"); }
QString SimpleRunnerTextNl::completedWithWarnings() const { return QStringLiteral("Voltooid met waarschuwingen"); }
QString SimpleRunnerTextNl::brewOutdated() const {
    return QStringLiteral("Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando "
                          "`brew upgrade` uit te voeren...");
}
QString SimpleRunnerTextNl::sqlConnectorFailed() const {
    return QStringLiteral("Error: Kan de SQL service connector niet starten. Het adres is al in gebruik.");
}
