#pragma once

#include "pkg_core/src/interfaces/i_uuid_factory.h"

class QVUuidFactory : public IUuidFactory {
public:
    // One shared instance per thread.
    static QVUuidFactory& instance();
    // A random version-4 UUID, 36 characters.
    QString newUuid() const override;
};
