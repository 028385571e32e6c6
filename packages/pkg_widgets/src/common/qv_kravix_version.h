#pragma once
// The end of the footer's build-version line: five seconds after it is placed
// it runs the release check (qv_release_check.h) and, when a newer release
// with an installer exists, shows " • " and a blinking "Download <version>"
// link that opens the program's registry page. Leaving the tree drops the
// timer and any request in flight.

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/single_child_widget.h"
#include "pkg_widgets/src/common/qv_release_check.h"

#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QVKravixVersion : public SingleChildWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDelay{5000};

    // What every new element uses; tests replace it on the user-interface thread.
    struct Environment {
        TimerFactory timers;  // the 5 s delay
        std::function<QVReleaseCheck::Settings(const QVBuildVersion&)> settings;
    };
    static void setEnvironment(Environment environment); // empty members restore the defaults

    explicit QVKravixVersion(QWidget* parent = nullptr);
    ~QVKravixVersion() override;

    const QVBuildVersion& buildVersion() const { return m_buildVersion; }
    const std::optional<QString>& downloadUrl() const { return m_downloadUrl; }
    const std::optional<QString>& downloadText() const { return m_downloadText; }

    // Opens the download address with the URL opener.
    void ON_DownloadClick();

protected:
    void didMount() override;

private:
    void ON_Check();
    void showLink(const QString& url, const QString& text);
    void build();

    QVBuildVersion m_buildVersion;
    std::optional<QString> m_downloadUrl;
    std::optional<QString> m_downloadText;
    std::unique_ptr<OneShotTimer> m_timer;
    QPointer<QVReleaseCheck> m_check;
};
