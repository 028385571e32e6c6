#pragma once
// Sending the user's feedback: the mail goes out in the background and the
// outcome shows in a snack bar of the window.

#include "pkg_simple_runner/src/application/mail/smtp_client.h"

#include <QWidget>
#include <chrono>
#include <functional>

namespace FeedbackMail {

inline constexpr std::chrono::seconds kSnackBarDuration{15};
inline const QString kThanks = QStringLiteral("Thank you for your feedback!");

// Composes the feedback mail, asks server where it goes and hands it over
// without waiting. Success shows kThanks, any failure the error's own text,
// each for kSnackBarDuration in context's window, only while context lives.
void send(QWidget* context, const QString& remark, const QByteArray& png, const QVBuildVersion& version,
          const FeedbackData& addresses, const std::function<SmtpServerSettings()>& server);

} // namespace FeedbackMail
