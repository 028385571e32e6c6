#include "pkg_widgets/src/application/qv_failed_application.h"

#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QColor kRed500(0xF4, 0x43, 0x36);
const QColor kYellow500(0xFF, 0xEB, 0x3B);

// Candidates for links, tried at each position: anything with a scheme
// (only http and https become links), e-mail addresses, and web addresses
// starting "www.". Quotes, angle brackets and blanks end an address.
const QRegularExpression& addressPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<scheme>(?<![A-Za-z0-9+.-])[A-Za-z][A-Za-z0-9+.-]*://[^\s<>"'`\x{2018}\x{2019}\x{201C}\x{201D}\x{00AB}\x{00BB}]*))"
                       R"(|(?<email>(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+))"
                       R"(|(?<web>(?<![A-Za-z0-9._/@-])www\.[^\s<>"'`\x{2018}\x{2019}\x{201C}\x{201D}\x{00AB}\x{00BB}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isWebScheme(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The address without the punctuation of the sentence around it: trailing
// stops, commas and the like, and closing brackets that the address did not open.
QString withoutTrailingPunctuation(QString address) {
    static const QString stops = QStringLiteral(".,;:!?");
    static const QString closers = QStringLiteral(")]}");
    static const QString openers = QStringLiteral("([{");
    while (!address.isEmpty()) {
        const QChar last = address.back();
        if (stops.contains(last)) {
            address.chop(1);
            continue;
        }
        const qsizetype kind = closers.indexOf(last);
        if (kind >= 0 && address.count(closers.at(kind)) > address.count(openers.at(kind))) {
            address.chop(1);
            continue;
        }
        break;
    }
    return address;
}

// The message: as wide as its longest line, but never wider than it is
// allowed to be (the window's width). Its lines wrap between words within
// that, and a word wider than that (a long folder name) wherever it must.
// Read-only and selectable; its height is all of its lines, the scroll area
// around it scrolls.
class MessageText : public QTextBrowser {
public:
    explicit MessageText(QWidget* parent) : QTextBrowser(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setOpenLinks(false);
        setTextInteractionFlags(Qt::TextBrowserInteraction);
        document()->setDocumentMargin(0);
        // White on the red box behind it.
        QPalette p = palette();
        p.setColor(QPalette::Text, Qt::white);
        setPalette(p);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const std::unique_ptr<QTextDocument> doc(document()->clone());
        doc->setTextWidth(width);
        return int(std::ceil(doc->size().height()));
    }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().lineSpacing()); }
    QSize sizeHint() const override {
        const std::unique_ptr<QTextDocument> doc(document()->clone());
        doc->setTextWidth(-1);
        const int natural = int(std::ceil(doc->idealWidth())) + 1;
        const int w = std::min(natural, maximumWidth());
        return QSize(w, heightForWidth(w));
    }
};

QPalette lightPalette() {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    delete fusion;
    return palette;
}

} // namespace

QString QVFailedApplication::linkTarget(const QString& address) {
    if (isWebScheme(address)) return address;
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return QStringLiteral("http://") + address;
    if (address.contains(u'@')) return QStringLiteral("mailto:") + address;
    return QStringLiteral("http://") + address;
}

QString QVFailedApplication::linkify(const QString& message) {
    const QString link = QStringLiteral("<a style=\"color:%1\" href=\"%2\">%3</a>").arg(kYellow500.name());
    QString html;
    qsizetype at = 0;
    auto it = addressPattern().globalMatch(message);
    while (it.hasNext()) {
        const auto match = it.next();
        // Another scheme (ftp://, file://, javascript://) stays plain text, all of it.
        if (match.capturedLength(u"scheme") > 0 && !isWebScheme(match.captured())) continue;
        const QString address = withoutTrailingPunctuation(match.captured());
        if (address.isEmpty() || address.compare(QLatin1String("www"), Qt::CaseInsensitive) == 0 ||
            address.endsWith(QLatin1String("://")))
            continue;
        html += message.mid(at, match.capturedStart() - at).toHtmlEscaped();
        html += link.arg(linkTarget(address).toHtmlEscaped(), address.toHtmlEscaped());
        at = match.capturedStart() + address.size();
    }
    html += message.mid(at).toHtmlEscaped();
    // One line of the text per line on screen, empty ones included.
    html.replace(u'\n', QStringLiteral("<br/>"));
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
    m_messageText = new MessageText(box);
    m_messageText->setObjectName(QStringLiteral("message"));
    m_messageText->setHtml(linkify(m_message));
    m_messageText->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(m_messageText, &QTextBrowser::anchorClicked, this, [](const QUrl& target) {
        // What the opener answers changes nothing here.
        runGuarded([&] { QVUrlLauncher::open(target); });
    });
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
    boxLayout->addWidget(m_messageText);

    // A message taller than the window scrolls: a long path must be readable to its end.
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addStretch(1);
    bodyLayout->addWidget(box, 0, Qt::AlignHCenter);
    bodyLayout->addStretch(1);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addWidget(scrollArea, 1);
    fitMessageToWidth();
}

void QVFailedApplication::fitMessageToWidth() {
    // The red box, its margins included, stays inside the window.
    m_messageText->setMaximumWidth(std::max(0, width() - 2 * kBoxMargin));
}

void QVFailedApplication::resizeEvent(QResizeEvent* e) {
    fitMessageToWidth();
    QWidget::resizeEvent(e);
}
