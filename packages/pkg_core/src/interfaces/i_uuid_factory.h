/*
 * Abstract source of new UUID text; implementations supply newUuid.
 */
#pragma once

#include <QString>

class IUuidFactory {
public:
    virtual ~IUuidFactory() = default;
    virtual QString newUuid() const = 0;
};
