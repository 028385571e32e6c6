/*
 * Makes random UUID text through QUuid, without braces, with one factory object per thread.
 */
#include "pkg_core/src/factories/qv_uuid_factory.h"

#include <QUuid>

QVUuidFactory& QVUuidFactory::instance() {
    thread_local QVUuidFactory factory;
    return factory;
}

QString QVUuidFactory::newUuid() const { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
