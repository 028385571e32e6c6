/*
 * Keeps the interface language as the process-wide default formatting locale of Intl, limited to
 * "nl_NL" and "en_US". setLocale writes that default and notifies listeners at once, then again
 * from a microtask once the helper reports the locale data loaded; the shared alive flag lets that
 * microtask see whether the model still exists. At start, initLocale runs the system-locale finder
 * and ON_LocaleFound, which reads the cookie "userlocale" through the application object found
 * from the navigator's current context. When no usable choice comes out of that, the model ends on
 * Dutch. The static helpers list the two locales and strip POSIX suffixes.
 */
#include "pkg_locale/src/qv_locale_model.h"

#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_locale/src/intl.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QRegularExpression>

namespace {

const Logger& logger() {
    return Logger::get(QStringLiteral("QVLocaleModel"));
}

const QString kDutch = QStringLiteral("nl_NL");
const QString kEnglish = QStringLiteral("en_US");

// The formatting data of every locale is built in; the load completes at once.
class IntlHelper final : public IIntlHelper {
public:
    // done runs synchronously, so setLocale schedules its microtask before its immediate
    // notification; the second notification still waits until microtasks are drained.
    void loadLocaleData(const QString&, std::function<void()> done) override { done(); }
};

} // namespace

QLocale QVLocaleInfo::toLocale() const {
    // "sr_Latn_RS" gives "sr_RS"; a text without "_" repeats itself, "en" giving "en_en".
    const QStringList parts = m_locale.split(QLatin1Char('_'));
    return QLocale(parts.first() + QLatin1Char('_') + parts.last());
}

QVLocaleModel::QVLocaleModel(SystemLocaleFinder findSystemLocale)
    : m_intlHelper(std::make_unique<IntlHelper>()),
      m_findSystemLocale(findSystemLocale ? std::move(findSystemLocale) : SystemLocaleFinder(&Intl::findSystemLocale)) {}

// The microtask checks both that the flag can still be locked and that it is true before it
// notifies.
QVLocaleModel::~QVLocaleModel() {
    *m_alive = false;
}

QString QVLocaleModel::locale() const {
    return Intl::defaultLocale().value_or(Intl::systemLocale());
}

void QVLocaleModel::setLocale(const QString& value) {
    // "de_DE" or "" becomes "nl_NL".
    const QString locale = (value == kDutch || value == kEnglish) ? value : kDutch;
    // The compared value is the set default, not locale(): the first call notifies even when the
    // value equals the system locale, because no default is set yet.
    if (Intl::defaultLocale() == locale) return;
    Intl::setDefaultLocale(locale);
    std::weak_ptr<bool> alive = m_alive;
    m_intlHelper->loadLocaleData(locale, [this, alive] {
        scheduleMicrotask([this, alive] {
            if (auto a = alive.lock(); a && *a) notifyListeners();
        });
    });
    notifyListeners();
}

QString QVLocaleModel::language() const {
    return locale().split(QLatin1Char('_')).first();
}

QString QVLocaleModel::country() const {
    return locale().split(QLatin1Char('_')).last();
}

QLocale QVLocaleModel::localeObject() const {
    return QLocale(language() + QLatin1Char('_') + country());
}

std::vector<QVLocaleInfo> QVLocaleModel::locales() {
    return {QVLocaleInfo(kDutch), QVLocaleInfo(kEnglish)};
}

std::vector<QLocale> QVLocaleModel::supportedLocales() {
    std::vector<QLocale> result;
    for (const QVLocaleInfo& info : locales()) result.push_back(info.toLocale());
    return result;
}

void QVLocaleModel::initLocale() {
    logger().info(QStringLiteral("initlocale"));
    try {
        ON_LocaleFound(m_findSystemLocale());
    } catch (...) {
        logger().info(errorText(std::current_exception()));
    }
    // Reached with no default after a throwing finder, or without an application while the system
    // locale was already valid. It writes Intl directly, so no microtask notification follows.
    if (!Intl::defaultLocale()) Intl::setDefaultLocale(kDutch);
    notifyListeners();
}

void QVLocaleModel::ON_LocaleFound(const QString& systemLocale) {
    QV_TRACE(logger());
    QWidget* context = navigatorKey().currentContext();
    // Without a navigator context or an application, only the check against the two locales below
    // runs.
    if (auto app = context ? QVProvider<IApplication>::maybeOf(context) : nullptr) {
        std::optional<QString> stored;
        try {
            stored = app->getCookie(QStringLiteral("userlocale"));
        } catch (...) {
            logger().severe(QStringLiteral("NO COOKIE"), errorText(std::current_exception()));
        }
        // A failed read leaves stored empty, so the system locale is skipped here. An empty cookie
        // means nothing is stored, and the normalized system locale is used.
        if (stored) setLocale(stored->isEmpty() ? normalizeLocale(systemLocale) : *stored);
    }
    // locale() falls back to the system locale when no default is set, so a system "en_GB" ends as
    // "nl_NL" here.
    if (locale() != kDutch && locale() != kEnglish) setLocale(kDutch);
    logger().info(QStringLiteral("Locale:  ") + locale());
}

QString QVLocaleModel::normalizeLocale(const QString& text) {
    // A POSIX locale name carries its encoding after "." and a modifier
    // after "@"; only language and country count here.
    QString bare = text;
    const qsizetype cut = bare.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0) bare.truncate(cut);
    // "de_DE.ISO-8859-15@euro" is cut to "de_DE" and returned as is; "sr_Latn_RS" has ten
    // characters and becomes "sr" "_" "RS".
    if (bare.size() <= 5) return bare;
    return bare.left(2) + QLatin1Char('_') + bare.right(2);
}
