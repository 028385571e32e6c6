#pragma once
// Build version, addresses and log header shared by the mail tests.

#include "pkg_simple_runner/src/application/mail/mail_message.h"

namespace MailTestValues {

inline QVBuildVersion version() {
    QVBuildVersion v;
    v.name = QStringLiteral("mirvo_pelk_counter");
    v.versionText = QStringLiteral("Version 0.0.1");
    return v;
}

inline FeedbackData addresses() {
    return {QStringLiteral("from@example.invalid"), QStringLiteral("to@example.invalid"),
            {QStringLiteral("cc1@example.invalid"), QStringLiteral("cc2@example.invalid")}};
}

inline const QString kHeader = QStringLiteral("mirvo_pelk_counter/0.0.1/anna@desk (macos)");

} // namespace MailTestValues
