#include "pkg_widgets/src/application/qv_failed_application.h"

#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QColor kRed500(0xF4, 0x43, 0x36);
const QColor kYellow500(0xFF, 0xEB, 0x3B);

// Web addresses with a scheme or starting "www.", and e-mail addresses.
const QRegularExpression& addressPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<email>[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+))"
                       R"(|(?<web>(?:[A-Za-z][A-Za-z0-9+.-]*://|www\.)[^\s<>"]+))"));
    return pattern;
}

QPalette lightPalette() {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    delete fusion;
    return palette;
}

} // namespace

QString QVFailedApplication::linkTarget(const QString& address) {
    if (!address.contains(QStringLiteral("://")) && address.contains(u'@')) return QStringLiteral("mailto:") + address;
    if (address.contains(QStringLiteral("://"))) return address;
    return QStringLiteral("http://") + address;
}

QString QVFailedApplication::linkify(const QString& message) {
    const QString link = QStringLiteral("<a style=\"color:%1\" href=\"%2\">%3</a>").arg(kYellow500.name());
    QString html;
    qsizetype at = 0;
    auto it = addressPattern().globalMatch(message);
    while (it.hasNext()) {
        const auto match = it.next();
        QString address = match.captured();
        qsizetype end = match.capturedEnd();
        // A full stop closing the sentence is not part of the address.
        while (address.endsWith(u'.')) {
            address.chop(1);
            --end;
        }
        if (address.isEmpty() || address == QLatin1String("www")) continue;
        html += message.mid(at, match.capturedStart() - at).toHtmlEscaped();
        html += link.arg(linkTarget(address).toHtmlEscaped(), address.toHtmlEscaped());
        at = end;
    }
    html += message.mid(at).toHtmlEscaped();
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + html + QStringLiteral("</div>");
}

QVFailedApplication::QVFailedApplication(QString title, QString message, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_message(std::move(message)) {
    setWindowTitle(m_title);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setPalette(lightPalette());
    setAutoFillBackground(true);

    auto* appBar = new QFrame(this);
    appBar->setObjectName(QStringLiteral("appBar"));
    appBar->setFixedHeight(56);
    appBar->setStyleSheet(QStringLiteral("#appBar { background: #FEF7FF; }"));
    auto* titleLabel = new QLabel(m_title, appBar);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(22);
    titleLabel->setFont(titleFont);
    auto* barLayout = new QHBoxLayout(appBar);
    barLayout->setContentsMargins(16, 0, 16, 0);
    barLayout->addWidget(titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("errorBox"));
    box->setStyleSheet(QStringLiteral("#errorBox { background: %1; }").arg(kRed500.name()));
    m_messageLabel = new QLabel(box);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    m_messageLabel->setTextFormat(Qt::RichText);
    m_messageLabel->setText(linkify(m_message));
    m_messageLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_messageLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_messageLabel->setOpenExternalLinks(false);
    m_messageLabel->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(m_messageLabel, &QLabel::linkActivated, this, [](const QString& target) {
        // What the opener answers changes nothing here.
        runGuarded([&] { QVUrlLauncher::open(QUrl(target)); });
    });
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 16, 16, 16);
    boxLayout->addWidget(m_messageLabel);

    auto* body = new QVBoxLayout();
    body->addStretch(1);
    body->addWidget(box, 0, Qt::AlignHCenter);
    body->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addLayout(body, 1);
}
