#pragma once
// The shell's IApplication: the program's preferences.

#include "pkg_core_ui/src/interfaces/i_application.h"

class ApplicationImpl : public IApplication {
public:
    // "" when nothing is stored under key.
    QString getCookie(const QString& key) override;
    void setCookie(const QString& key, const QString& value) override;
};
