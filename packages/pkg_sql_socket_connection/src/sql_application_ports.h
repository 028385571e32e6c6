#pragma once
// The ports of the SQL applications served through the connector.

#include <QList>
#include <QString>

enum class SqlApplicationPorts { example };

namespace SqlApplicationPortsInfo {

const QList<SqlApplicationPorts>& values();
int port(SqlApplicationPorts application);
QString name(SqlApplicationPorts application);     // "example"
QString toString(SqlApplicationPorts application); // "SqlApplicationPorts.example"

} // namespace SqlApplicationPortsInfo
