#pragma once
// The shell's texts in the user's language. Stateless: an instance may travel
// to the background worker, where a job tells the language by its class
// (isDutch()).

#include <QLocale>
#include <QString>
#include <memory>

class QWidget;

class SimpleRunnerText {
public:
    virtual ~SimpleRunnerText() = default;

    virtual QString startProcessing() const = 0;
    virtual QString processing() const = 0;
    virtual QString abortProcessing() const = 0;
    virtual QString error() const = 0;
    virtual QString ready() const = 0;
    virtual QString processingAborted() const = 0;
    virtual QString completedWithErrors() const = 0;
    virtual QString completedWithWarnings() const = 0;
    virtual QString brewOutdated() const = 0;
    virtual QString sqlConnectorFailed() const = 0;

    // True for the Dutch set.
    bool isDutch() const;

    // The set in force for context: the language of the widget's locale.
    static std::shared_ptr<const SimpleRunnerText> of(const QWidget* context);
    // The languages with a text set ("en" and "nl", any country).
    static bool isSupported(const QLocale& locale);
};

class SimpleRunnerTextEn final : public SimpleRunnerText {
public:
    QString startProcessing() const override;
    QString processing() const override;
    QString abortProcessing() const override;
    QString error() const override;
    QString ready() const override;
    QString processingAborted() const override;
    QString completedWithErrors() const override;
    QString completedWithWarnings() const override;
    QString brewOutdated() const override;
    QString sqlConnectorFailed() const override;
};

class SimpleRunnerTextNl final : public SimpleRunnerText {
public:
    QString startProcessing() const override;
    QString processing() const override;
    QString abortProcessing() const override;
    QString error() const override;
    QString ready() const override;
    QString processingAborted() const override;
    QString completedWithErrors() const override;
    QString completedWithWarnings() const override;
    QString brewOutdated() const override;
    QString sqlConnectorFailed() const override;
};

// The set of the locale's language; only the language counts. Throws
// QVException for a language without a set.
std::shared_ptr<const SimpleRunnerText> lookupSimpleRunnerText(const QLocale& locale);
