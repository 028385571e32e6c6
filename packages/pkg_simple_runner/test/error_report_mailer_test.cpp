/*
 * Drives ErrorReportMailer with a fake transport that records each message and holds its
 * completion callback, plus a clock the test moves by hand. This lets each test decide when, and
 * with what result, every send finishes. The tests cover identical reports within a minute, the
 * cap on sends in flight, and a mail that cannot be composed, which throws before anything is
 * sent.
 */
#include "pkg_simple_runner/src/application/mail/error_report_mailer.h"

#include <gtest/gtest.h>
#include <vector>

#include "mail_test_values.h"

namespace {

using namespace MailTestValues;

using namespace std::chrono_literals;

struct FakeTransport {
    // Starts at the clock's zero; tests move it forward with +=.
    std::chrono::steady_clock::time_point now{};
    std::vector<MailMessage> sent;
    std::vector<MailCallback> pending;

    // The clock, send and settings functions all capture this, so the FakeTransport must outlive
    // the mailer it makes.
    ErrorReportMailer make() {
        return ErrorReportMailer(
            nullptr, [this] { return now; },
            [this](const MailMessage& m, const SmtpServerSettings&, QObject*, MailCallback done) {
                sent.push_back(m);
                pending.push_back(std::move(done));
            },
            [] { return SmtpServerSettings{QStringLiteral("smtp.example.invalid"), 25, {}}; });
    }
    void finishAll(bool ok) {
        // Moved out before the calls, so a callback that reports again appends to a fresh list
        // rather than the one being looped over.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& done : callbacks) done({ok, ok ? QStringLiteral("sent") : QStringLiteral("refused")});
    }
};

const FeedbackData kTo{QStringLiteral("a@example.invalid"), QStringLiteral("b@example.invalid"), {}};

} // namespace

// Trace: E/s is handed at 0 s and is Repeated at 59 s. E2/s, E/t, E with no stack and E with
// "null" each count as new. At 60 s E/s is handed again, making six sent.
TEST(ErrorReportMailer, IdenticalReportsAtMostOnceAMinute) {
    FakeTransport t;
    ErrorReportMailer mailer = t.make();
    using O = ErrorReportMailer::Outcome;
    EXPECT_EQ(mailer.report(QStringLiteral("E"), QStringLiteral("s"), version(), kTo), O::Handed);
    t.finishAll(true);
    t.now += 59s;
    EXPECT_EQ(mailer.report(QStringLiteral("E"), QStringLiteral("s"), version(), kTo), O::Repeated);
    // Another text, another stack, or no stack: a different report.
    EXPECT_EQ(mailer.report(QStringLiteral("E2"), QStringLiteral("s"), version(), kTo), O::Handed);
    EXPECT_EQ(mailer.report(QStringLiteral("E"), QStringLiteral("t"), version(), kTo), O::Handed);
    t.finishAll(true);
    EXPECT_EQ(mailer.report(QStringLiteral("E"), std::nullopt, version(), kTo), O::Handed);
    EXPECT_EQ(mailer.report(QStringLiteral("E"), QStringLiteral("null"), version(), kTo), O::Handed);
    t.finishAll(false);
    t.now += 1s;
    EXPECT_EQ(mailer.report(QStringLiteral("E"), QStringLiteral("s"), version(), kTo), O::Handed);
    EXPECT_EQ(t.sent.size(), 6u);
    // The body ends with a blank line, then the error text, then the stack, in CRLF lines.
    EXPECT_TRUE(t.sent.front().text.endsWith(QStringLiteral("\r\n\r\nE\r\ns\r\n")));
}

TEST(ErrorReportMailer, FewMailsInFlight) {
    FakeTransport t;
    ErrorReportMailer mailer = t.make();
    for (int i = 0; i < ErrorReportMailer::kMaxInFlight; ++i)
        EXPECT_EQ(mailer.report(QString::number(i), std::nullopt, version(), kTo), ErrorReportMailer::Outcome::Handed);
    EXPECT_EQ(mailer.report(QStringLiteral("more"), std::nullopt, version(), kTo), ErrorReportMailer::Outcome::Busy);
    EXPECT_EQ(mailer.inFlight(), ErrorReportMailer::kMaxInFlight);
    t.finishAll(false); // a failure frees its place too
    EXPECT_EQ(mailer.inFlight(), 0);
    // The refused "more" was not remembered as sent.
    EXPECT_EQ(mailer.report(QStringLiteral("more"), std::nullopt, version(), kTo), ErrorReportMailer::Outcome::Handed);
}

TEST(ErrorReportMailer, UncomposableMailFailsWithTheCaller) {
    FakeTransport t;
    ErrorReportMailer mailer = t.make();
    // A sender carrying CR LF and a header line: report throws MailException, nothing is sent, and
    // no slot is taken.
    const FeedbackData bad{QStringLiteral("a@b\r\nX: y"), QStringLiteral("b@example.invalid"), {}};
    EXPECT_THROW(mailer.report(QStringLiteral("E"), std::nullopt, version(), bad), MailException);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_EQ(mailer.inFlight(), 0);
}
