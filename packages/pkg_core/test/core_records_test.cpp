#include "pkg_core/src/enums/error_severity.h"
#include "pkg_core/src/exceptions/not_implemented_exception.h"
#include "pkg_core/src/factories/qv_uuid_factory.h"
#include "pkg_core/src/mixins/qv_formatters_mixin.h"
#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_core/src/vo/qv_build_version.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// Collects the records published on this thread while alive; restores the root level.
class RecordSink {
public:
    explicit RecordSink(LogLevel level) : m_saved(Logger::rootLevel()) {
        Logger::setRootLevel(level);
        m_id = Logger::addListener([this](const LogRecord& r) { records.push_back(r); });
    }
    ~RecordSink() {
        Logger::removeListener(m_id);
        Logger::setRootLevel(m_saved);
    }
    std::vector<LogRecord> records;

private:
    LogLevel m_saved;
    int m_id;
};

class QVLocalePicker {
public:
    static void ON_ValuePicked(const QString& value) { QV_TRACE(Logger::get(QStringLiteral("QVLocalePicker")), value); }
    void build() const { QV_TRACE(Logger::get(QStringLiteral("QVLocalePicker"))); }
};

} // namespace

TEST(CoreRecords, NotImplementedExceptionText) {
    const NotImplementedException e;
    EXPECT_EQ(e.toString(), QStringLiteral("NotImplementedException: message=null"));
    EXPECT_STREQ(e.what(), "NotImplementedException: message=null");
    EXPECT_EQ(NotImplementedException(QStringLiteral("x")).toString(), QStringLiteral("NotImplementedException: message=x"));
    EXPECT_FALSE(e.stackTrace().isEmpty());
}

TEST(CoreRecords, UuidsAreVersionFourAndDistinct) {
    const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    auto& factory = QVUuidFactory::instance();
    const QString a = factory.newUuid(), b = factory.newUuid();
    EXPECT_TRUE(v4.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(CoreRecords, BuildVersionDefaultsAndNumber) {
    const QVBuildVersion v;
    EXPECT_EQ(v.name, QStringLiteral("unknown"));
    EXPECT_EQ(v.buildText, QStringLiteral("Build 1970-01-01 - 00:00:00"));
    EXPECT_EQ(v.revisionText, QStringLiteral("Revision 0"));
    EXPECT_EQ(v.versionNumber(), QStringLiteral("0.0.0"));
    EXPECT_EQ(ErrorSeverityInfo::toString(ErrorSeverity::warning), QStringLiteral("ErrorSeverity.warning"));
}

TEST(CoreRecords, FormatTimestamp) {
    EXPECT_EQ(QVFormattersMixin::formatTimestamp(0), QStringLiteral("--"));
    EXPECT_EQ(QVFormattersMixin::formatTimestamp(-5), QStringLiteral("--"));
    // Local time: fixed zones give fixed texts.
    const QByteArray savedZone = qgetenv("TZ");
    const auto inZone = [](const char* zone, qint64 ms) {
        qputenv("TZ", zone);
        tzset();
        return QVFormattersMixin::formatTimestamp(ms);
    };
    const QString utc = inZone("UTC", 1);
    const QString amsterdamWinter = inZone("Europe/Amsterdam", 1734181200123); // 2024-12-14 13:00:00.123 UTC
    const QString amsterdamSummer = inZone("Europe/Amsterdam", 1718370000009); // 2024-06-14 13:00:00.009 UTC
    if (savedZone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", savedZone);
    tzset();
    EXPECT_EQ(utc, QStringLiteral("1970-01-01 00:00:00.001"));
    EXPECT_EQ(amsterdamWinter, QStringLiteral("2024-12-14 14:00:00.123"));
    EXPECT_EQ(amsterdamSummer, QStringLiteral("2024-06-14 15:00:00.009"));
}

// Records made in a burst share their second: the text is the same as a
// fresh conversion, also around a change of the zone's offset.
TEST(CoreRecords, FormatTimestampInABurstMatchesAFreshConversion) {
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    const qint64 springForward = 1711846800000; // 2024-03-31 01:00:00 UTC, 02:00 -> 03:00 local
    const qint64 cases[] = {springForward - 1001, springForward - 1000, springForward - 999, springForward - 1,
                            springForward,        springForward + 1,    springForward + 999,  springForward + 1000,
                            1734181200123,        1734181200999,        1734181201000,        1734181200000};
    for (const qint64 ms : cases) {
        EXPECT_EQ(QVFormattersMixin::formatTimestamp(ms),
                  QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
            << ms;
    }
    if (savedZone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", savedZone);
    tzset();
}

TEST(CoreRecords, TraceNamesClassAndMethod) {
    RecordSink sink(LogLevel::INFO);
    QVLocalePicker::ON_ValuePicked(QStringLiteral("NL"));
    QVLocalePicker().build();
    ASSERT_EQ(sink.records.size(), 2u);
    EXPECT_EQ(sink.records[0].message, QStringLiteral("QVLocalePicker.ON_ValuePicked(NL)"));
    EXPECT_EQ(sink.records[0].level, LogLevel::INFO);
    EXPECT_EQ(sink.records[0].loggerName, QStringLiteral("QVLocalePicker"));
    EXPECT_EQ(sink.records[1].message, QStringLiteral("QVLocalePicker.build"));
}

TEST(CoreRecords, TraceIsSilentAboveInfo) {
    RecordSink sink(LogLevel::WARNING);
    QVLocalePicker::ON_ValuePicked(QStringLiteral("NL"));
    EXPECT_TRUE(sink.records.empty());
}

TEST(CoreRecords, ContextOfAppFromSignatures) {
    struct Case { const char* signature; const char* name; };
    const Case cases[] = {
        {"void QVLocaleModel::initLocale()", "QVLocaleModel.initLocale"},
        {"static void ns::QVLocalePicker::ON_ValuePicked(const QString&)", "QVLocalePicker.ON_ValuePicked"},
        {"QString Foo<std::pair<int, int> >::bar(int) const", "Foo<std::pair<int, int> >.bar"},
        {"int main(int, char**)", "main"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVTracerMixin::contextOfApp(QString::fromUtf8(c.signature)), QString::fromUtf8(c.name));
    }
}

TEST(Logger, ListenersMayLeaveWhileNotified) {
    RecordSink sink(LogLevel::INFO);
    int calls = 0;
    int id = 0;
    id = Logger::addListener([&](const LogRecord&) {
        ++calls;
        Logger::removeListener(id);
    });
    const Logger& log = Logger::get(QStringLiteral("Test"));
    log.info(QStringLiteral("one"));
    log.info(QStringLiteral("two"));
    log.fine(QStringLiteral("filtered"));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(sink.records.size(), 2u);
    EXPECT_LT(sink.records[0].sequenceNumber, sink.records[1].sequenceNumber);
    EXPECT_EQ(&Logger::get(QStringLiteral("Test")), &log);
}
