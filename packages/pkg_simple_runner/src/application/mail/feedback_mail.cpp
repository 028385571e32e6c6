#include "pkg_simple_runner/src/application/mail/feedback_mail.h"

#include "pkg_simple_runner/src/widgets/snack_bar_messenger.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QTimer>

namespace FeedbackMail {

void send(QWidget* context, const QString& remark, const QByteArray& png, const QVBuildVersion& version,
          const FeedbackData& addresses, const std::function<SmtpServerSettings()>& server) {
    const auto show = [context](const MailOutcome& outcome) {
        SnackBarMessenger& messenger = SnackBarMessenger::of(context);
        messenger.removeAll();
        messenger.show(outcome.sent ? kThanks : outcome.text, kSnackBarDuration);
    };
    MailMessage mail;
    SmtpServerSettings settings;
    try {
        mail = MailCompose::feedbackMail(MailCompose::logHeader(version), remark, png, version, addresses);
        SmtpClient::headerLines(mail); // an unusable address is a failure of this mail
        settings = server(); // so is a settings file that went bad since start-up
    } catch (...) {
        // Told the same way as a refused mail, and as late: after the call.
        QTimer::singleShot(0, context, [show, text = errorText(std::current_exception())] { show({false, text}); });
        return;
    }
    SmtpClient::send(mail, settings, context, show);
}

} // namespace FeedbackMail
