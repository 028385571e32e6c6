#pragma once

#include <QString>

class IApplication {
public:
    virtual ~IApplication() = default;
    // The stored text, or "" when nothing is stored.
    virtual QString getCookie(const QString& key) = 0;
    virtual void setCookie(const QString& key, const QString& value) = 0;
};
