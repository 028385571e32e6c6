/*
 * Builds the footer's bug-icon button inside a QVConsumer of QVBuildVersion, so each build
 * captures the current version. A tap calls onFeedback with the button as context. onFeedback
 * reads the FeedbackData above it and opens the overlay. A submission then goes to
 * FeedbackMail::send with the version, the addresses and the server settings.
 */
#include "pkg_simple_runner/src/widgets/feedback_button.h"

#include "pkg_icons/src/enums/qv_icons.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_simple_runner/src/application/mail/feedback_mail.h"
#include "pkg_simple_runner/src/widgets/feedback_overlay.h"
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/qv_tooltip.h"

#include <QPointer>
#include <QVBoxLayout>

FeedbackButton::FeedbackButton(QWidget* parent, ServerSettings server)
    : QWidget(parent), m_server(server ? std::move(server) : ServerSettings(&SmtpServerSettings::fromEnvironment)) {
    setObjectName(QStringLiteral("feedbackButton"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVConsumer<QVBuildVersion>([this](QWidget* context, QVBuildVersion& version, QWidget*) {
        auto* button = new QVIconButton(QVIcon::toQIcon(QVIcons::bugReport, Qt::black),
                                        [context, version, server = m_server] { onFeedback(context, version, server); });
        return new QVTooltip([] { return QStringLiteral("Feedback"); }, button);
    }));
}

QString FeedbackButton::logHeader(const QVBuildVersion& version) { return MailCompose::logHeader(version); }

void FeedbackButton::onFeedback(QWidget* context, const QVBuildVersion& version, const ServerSettings& server) {
    // The addresses are read once, before the overlay opens, and travel by value into the submit
    // callback.
    const FeedbackData addresses = *ReadContext::read<FeedbackData>(context);
    // The guarded pointers turn null if the button or the window is destroyed before the user
    // submits.
    QPointer<QWidget> button(context);
    QPointer<QWidget> window(context->window());
    FeedbackOverlay::open(context, [button, window, version, addresses, server](const QString& remark, const QByteArray& png) {
        // The outcome shows on the button's window, or on the window alone
        // when the button went away meanwhile.
        QWidget* where = button ? button.data() : window.data();
        if (!where) return;
        FeedbackMail::send(where, remark, png, version, addresses, server);
    });
}
