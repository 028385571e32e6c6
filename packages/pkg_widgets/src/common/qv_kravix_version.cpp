/*
 * Build-version footer segment that may grow a download link. didMount starts a delayed timer
 * through the environment's timer factory. When the timer fires, a QVReleaseCheck runs. Its
 * linkReady signal stores the first URL and text and rebuilds the row with a bullet and a blinking
 * link. The environment is thread-local, so tests can replace the timer factory and the settings
 * for their own thread only.
 */
#include "pkg_widgets/src/common/qv_kravix_version.h"

#include "pkg_state_management/src/qv_provider.h"
#include "pkg_widgets/src/common/qv_blink_text.h"
#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

namespace {

const QColor kGrey500(0x9E, 0x9E, 0x9E);
const QColor kBlinkRed(0xED, 0x2E, 0x1C);

// Each thread has its own Environment; empty members make didMount and ON_Check fall back to the
// Qt timer factory and the default settings.
QVKravixVersion::Environment& environment() {
    thread_local QVKravixVersion::Environment env;
    return env;
}

} // namespace

void QVKravixVersion::setEnvironment(Environment env) { environment() = std::move(env); }

QVKravixVersion::QVKravixVersion(QWidget* parent) : SingleChildWidget(parent) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    build();
    // build() installs an empty row first, so the widget always has a child before any link is
    // known.
    mountIfPlaced();
}

QVKravixVersion::~QVKravixVersion() {
    // The timer is dropped before the check is deleted, so no check can start during destruction.
    // m_check is a QPointer and is null once the check has deleted itself.
    m_timer.reset();
    delete m_check; // aborts what is in flight
}

void QVKravixVersion::didMount() {
    const auto provided = QVProvider<QVBuildVersion>::maybeOf(this);
    // The build version is captured once at mount and is later handed to the settings factory.
    m_buildVersion = provided ? *provided : QVBuildVersion{};
    const TimerFactory& timers = environment().timers ? environment().timers : qtTimerFactory();
    QPointer<QVKravixVersion> self(this);
    // The QPointer guard makes a late timer callback do nothing once this widget is gone.
    m_timer = timers(kDelay, [self] {
        if (self) self->ON_Check();
    });
}

void QVKravixVersion::ON_Check() {
    const auto& makeSettings = environment().settings;
    QVReleaseCheck::Settings settings =
        makeSettings ? makeSettings(m_buildVersion) : QVReleaseCheck::defaultSettings(m_buildVersion);
    m_check = new QVReleaseCheck(std::move(settings), this);
    connect(m_check, &QVReleaseCheck::linkReady, this, &QVKravixVersion::showLink);
    // The check deletes itself after finishing, which clears m_check.
    connect(m_check, &QVReleaseCheck::finished, m_check, &QObject::deleteLater);
    m_check->start();
}

void QVKravixVersion::showLink(const QString& url, const QString& text) {
    if (m_downloadUrl) return; // set once, never replaced
    m_downloadUrl = url;
    m_downloadText = text;
    build();
}

void QVKravixVersion::ON_DownloadClick() {
    if (m_downloadUrl) QVUrlLauncher::open(QUrl(*m_downloadUrl));
}

// The whole row is rebuilt and swapped in through setChild. The bullet and link appear only when
// both the URL and the text are set; otherwise the row stays empty.
void QVKravixVersion::build() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_downloadUrl && m_downloadText) {
        auto* bullet = new QLabel(QStringLiteral(" \u2022 "), row);
        bullet->setObjectName(QStringLiteral("bullet"));
        QFont font = bullet->font();
        font.setPixelSize(12);
        bullet->setFont(font);
        QPalette palette = bullet->palette();
        palette.setColor(QPalette::WindowText, kGrey500);
        bullet->setPalette(palette);
        layout->addWidget(bullet);

        auto* link = new QVBlinkText(*m_downloadText, kGrey500, kBlinkRed, 12, row);
        link->setObjectName(QStringLiteral("downloadLink"));
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QVBlinkText::clicked, this, [this] { ON_DownloadClick(); });
        layout->addWidget(link);
    }
    setChild(row);
}
