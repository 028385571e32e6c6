#pragma once
// The feedback button of the runner page's footer: a bug icon with the hint
// "Feedback". A tap opens the feedback overlay on the window; what the user
// submits is mailed to the maker, and a snack bar tells whether it went out.

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_simple_runner/src/application/mail/mail_message.h"

#include <QWidget>
#include <functional>

class FeedbackButton : public QWidget {
    Q_OBJECT

public:
    using ServerSettings = std::function<SmtpServerSettings()>;

    // server: where the mail goes, asked at each submission (default: the
    // deployment's settings).
    explicit FeedbackButton(QWidget* parent = nullptr, ServerSettings server = {});

    // The first line of the mail: program, version, user and machine.
    static QString logHeader(const QVBuildVersion& version);

    // Reads FeedbackData above context (throws when there is none) and opens
    // the overlay; a submission mails remark and capture.
    static void onFeedback(QWidget* context, const QVBuildVersion& version, const ServerSettings& server);

private:
    ServerSettings m_server;
};
