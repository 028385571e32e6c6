#pragma once
// The user-interface language: "nl_NL" or "en_US". The current value is the
// process-wide default formatting locale (intl.h), so formatting everywhere
// follows it. At start initLocale() takes the stored preference "userlocale",
// else the system locale, else Dutch.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QVLocaleInfo {
public:
    explicit QVLocaleInfo(QString locale) : m_locale(std::move(locale)) {}
    const QString& locale() const { return m_locale; }
    // Language: first, country: last element of the text split at "_".
    QLocale toLocale() const;

private:
    QString m_locale;
};

class IIntlHelper {
public:
    virtual ~IIntlHelper() = default;
    // Loads the formatting data of locale; calls done when it is there.
    virtual void loadLocaleData(const QString& locale, std::function<void()> done) = 0;
};

class QVLocaleModel : public QVChangeNotifier {
public:
    // Detects the system locale in its canonical form; may throw.
    using SystemLocaleFinder = std::function<QString()>;

    explicit QVLocaleModel(SystemLocaleFinder findSystemLocale = {});
    ~QVLocaleModel() override;

    // The default formatting locale when one is set, else the system locale.
    QString locale() const;
    // Anything but "nl_NL" and "en_US" becomes "nl_NL". Notifies now, and
    // once more from a microtask when the locale data is loaded, only when
    // the set default differs.
    void setLocale(const QString& value);

    QString language() const;
    QString country() const;
    QLocale localeObject() const;

    IIntlHelper& intlHelper() const { return *m_intlHelper; }

    static std::vector<QVLocaleInfo> locales();
    static std::vector<QLocale> supportedLocales();

    // The start-up choice; never throws (failures are logged).
    void initLocale();

    // "en_US.UTF-8" -> "en_US", "nl_NL@euro" -> "nl_NL": the encoding and
    // modifier are dropped first; then a text of more than five characters
    // becomes its first two, "_" and its last two.
    static QString normalizeLocale(const QString& text);

private:
    void ON_LocaleFound(const QString& systemLocale);

    std::unique_ptr<IIntlHelper> m_intlHelper;
    SystemLocaleFinder m_findSystemLocale;
    // Lets a pending microtask see that the model is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
