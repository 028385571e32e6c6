#include "pkg_simple_runner/src/application/mail/feedback_mail.h"

#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"

#include <QTimer>

namespace FeedbackMail {

void send(QWidget* context, const QString& remark, const QByteArray& png, const QVBuildVersion& version,
          const FeedbackData& addresses, const SmtpServerSettings& server) {
    const auto show = [context](const MailOutcome& outcome) {
        SnackBarMessenger& messenger = SnackBarMessenger::of(context);
        messenger.removeAll();
        messenger.show(outcome.sent ? kThanks : outcome.text, kSnackBarDuration);
    };
    MailMessage mail;
    try {
        mail = MailCompose::feedbackMail(MailCompose::logHeader(version), remark, png, version, addresses);
        SmtpClient::headerLines(mail); // an unusable address is a failure of this mail
    } catch (const MailException& e) {
        // Told the same way as a refused mail, and as late: after the call.
        QTimer::singleShot(0, context, [show, text = e.message()] { show({false, text}); });
        return;
    }
    SmtpClient::send(mail, server, context, show);
}

} // namespace FeedbackMail
