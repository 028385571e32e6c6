/*
 * FakeApplication keeps cookies in a map, counts writes and can be made to fail reads. AppTree
 * builds a window holding an optional application provider above a navigator widget, and attaches
 * navigatorKey to that navigator. It clears the default locale and sets the system locale to
 * "en_US" when built, then detaches the key and clears the default again when destroyed.
 */
#pragma once
// A shared-object tree in small: an application object that stores cookies
// in memory, provided above a navigator that navigatorKey reaches.

#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/navigation/navigator_key.h"
#include "pkg_locale/src/intl.h"
#include "pkg_state_management/src/qv_provider.h"

#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <memory>
#include <stdexcept>

class FakeApplication : public IApplication {
public:
    std::map<QString, QString> cookies;
    int writes = 0;
    bool failReads = false;

    QString getCookie(const QString& key) override {
        // Lets a test reach the model's "NO COOKIE" path.
        if (failReads) throw std::runtime_error("store unreadable");
        auto it = cookies.find(key);
        // A missing key yields an empty text, which the model reads as nothing stored.
        return it == cookies.end() ? QString() : it->second;
    }
    void setCookie(const QString& key, const QString& value) override {
        // Counts every write, even of a value already stored.
        ++writes;
        cookies[key] = value;
    }
};

// Owns the tree; resets the process-wide locale state around each use.
class AppTree {
public:
    explicit AppTree(bool withApplication = true) {
        Intl::setDefaultLocale(std::nullopt);
        Intl::setSystemLocale(QStringLiteral("en_US"));
        if (withApplication) {
            auto* provider = new QVProvider<IApplication>([app = app](QWidget*) { return app; }, false);
            navigator = new QWidget;
            provider->setChild(navigator);
            top = provider;
        } else {
            navigator = new QWidget;
            top = navigator;
        }
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(top);
        window.ensurePolished();
        navigatorKey().attach(navigator);
    }
    ~AppTree() {
        // Runs before the window member and its widgets are destroyed, so the key never points at
        // a deleted navigator.
        navigatorKey().attach(nullptr);
        Intl::setDefaultLocale(std::nullopt);
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    QWidget window;
    QWidget* navigator = nullptr;
    QWidget* top = nullptr;
};
