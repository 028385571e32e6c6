/*
 * Tests FeedbackButton in a themed window where providers above the page supply the build version
 * and, optionally, the mail addresses. The button takes its SMTP settings from a lambda. The tests
 * check the tooltip hint, and that a tap without the address provider goes to the uncaught-error
 * hook and opens no overlay. A full run against a loopback STARTTLS peer taps, types a remark,
 * submits, waits for the thank-you snack bar and then inspects the mail received.
 */
#include "pkg_simple_runner/src/application/mail/feedback_mail.h"
#include "pkg_simple_runner/src/widgets/feedback_button.h"
#include "pkg_simple_runner/src/widgets/feedback_overlay.h"
#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_state_management/src/qv_multi_provider.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_themes/src/themes/theme_orbelt.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "mail_test_values.h"
#include "scribble.h"
#include "smtp_peer.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace MailTestValues;

namespace {

// A themed window with the build version (and, when asked, the mail
// addresses) provided above a footer holding the feedback button.
struct Footer {
    QWidget window;
    FeedbackButton* button = nullptr;

    Footer(bool withAddresses, SmtpServerSettings server, bool dark = false) {
        Theme::apply(&window, dark ? ThemeOrbelt::instance().dark() : ThemeOrbelt::instance().light());
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addWidget(new QLabel(QStringLiteral("MIRVO - PELK Dozivuvur Counter")), 1);
        // The settings are captured by value, so every tap uses the server given to Footer.
        button = new FeedbackButton(nullptr, [server] { return server; });
        column->addWidget(button, 0, Qt::AlignLeft);
        // The version provider wraps the page. When asked, the address provider wraps that one, so
        // top is always the outermost widget and the only one in the window's layout.
        QWidget* top = new QVProvider<QVBuildVersion>([](QWidget*) { return std::make_shared<QVBuildVersion>(version()); },
                                                      false, page);
        if (withAddresses)
            top = new QVProvider<FeedbackData>([](QWidget*) { return std::make_shared<FeedbackData>(addresses()); }, true,
                                               top);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(top);
        // The 640×360 size is what the mailed PNG is later checked against, at three times scale.
        window.resize(640, 360);
        window.show();
        // Lets the window lay out and show before any click is sent.
        QCoreApplication::processEvents();
    }

    QVIconButton* iconButton() const { return button->findChild<QVIconButton*>(); }
    FeedbackOverlay* overlay() const { return window.findChild<FeedbackOverlay*>(); }
};

} // namespace

TEST(FeedbackButton, IconWithTheHintFeedback) {
    Footer footer(true, {});
    ASSERT_TRUE(footer.iconButton());
    auto* tooltip = footer.button->findChild<QVTooltip*>();
    ASSERT_TRUE(tooltip);
    EXPECT_TRUE(tooltip->hasHint());
    tooltip->showHint();
    EXPECT_EQ(tooltip->hintText(), QStringLiteral("Feedback"));
    tooltip->hideHint();
    // The button's log header must equal the one the mail composer writes.
    EXPECT_EQ(FeedbackButton::logHeader(version()), MailCompose::logHeader(version()));
}

TEST(FeedbackButton, WithoutAddressesTheTapFails) {
    Footer footer(false, {});
    std::vector<QString> reported;
    // Errors are collected instead of handled, and the previous handler is restored right after
    // the click.
    const auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { reported.push_back(errorText(e)); });
    QTest::mouseClick(footer.iconButton(), Qt::LeftButton);
    setUncaughtErrorHandler(previous);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("Provider not found: FeedbackData")));
    EXPECT_FALSE(footer.overlay());
}

TEST(FeedbackButton, TapDrawSubmitAndThanks) {
    QTemporaryDir certs;
    const auto cert = makeCertificate(certs.path(), QStringLiteral("peer"));
    ASSERT_TRUE(cert);
    SmtpPeer peer(SmtpPeer::Mode::StartTls, cert);
    ASSERT_TRUE(peer.started());
    Footer footer(true, {QStringLiteral("127.0.0.1"), peer.port(), cert->cert});

    QTest::mouseClick(footer.iconButton(), Qt::LeftButton);
    FeedbackOverlay* overlay = footer.overlay();
    ASSERT_TRUE(overlay);
    QTest::keyClicks(overlay->remarkField(), QStringLiteral("The total is off"));
    QTest::mouseClick(overlay->submitButton(), Qt::LeftButton);

    // Up to 60 s for the STARTTLS round trip and the snack bar.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* bar = SnackBarMessenger::of(footer.button).current();
        return bar && bar->text() == QStringLiteral("Thank you for your feedback!");
    }, 60000));
    ASSERT_EQ(peer.messageCount(), 1);
    const QJsonArray parts = peer.message(0).value(QStringLiteral("parts")).toArray();
    // Five MIME parts: the third holds the remark, the fifth the PNG capture. Payloads are
    // base64-decoded before checking.
    ASSERT_EQ(parts.size(), 5);
    const auto payload = [&](int i) {
        return QByteArray::fromBase64(parts[i].toObject().value(QStringLiteral("payload")).toString().toLatin1());
    };
    EXPECT_TRUE(payload(2).endsWith("\r\n\r\nThe total is off\r\n"));
    // 640 × 3 by 360 × 3 gives 1920×1080.
    EXPECT_EQ(QImage::fromData(payload(4), "PNG").size(), QSize(640 * 3, 360 * 3));
}
