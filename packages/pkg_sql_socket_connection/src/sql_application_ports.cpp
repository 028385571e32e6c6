/*
 * Maps each SqlApplicationPorts value to its port number and its text forms. The switches do no
 * per-case work, so each function returns one fixed result for the single value.
 */
#include "pkg_sql_socket_connection/src/sql_application_ports.h"

namespace SqlApplicationPortsInfo {

const QList<SqlApplicationPorts>& values() {
    // Built once on the first call, then shared by every caller.
    static const QList<SqlApplicationPorts> all{SqlApplicationPorts::example};
    return all;
}

int port(SqlApplicationPorts application) {
    switch (application) {
    case SqlApplicationPorts::example: break;
    }
    return 10980;
}

QString name(SqlApplicationPorts application) {
    switch (application) {
    case SqlApplicationPorts::example: break;
    }
    return QStringLiteral("example");
}

QString toString(SqlApplicationPorts application) { return QStringLiteral("SqlApplicationPorts.") + name(application); }

} // namespace SqlApplicationPortsInfo
