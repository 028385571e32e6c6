/*
 * Checks that the enum lists exactly one value, that its string form carries the type prefix, and
 * that its port lies in the valid range 1 to 65535.
 */
#include "pkg_sql_socket_connection/src/sql_application_ports.h"

#include <gtest/gtest.h>

TEST(SqlApplicationPorts, OneValueWithTextFormAndPort) {
    ASSERT_EQ(SqlApplicationPortsInfo::values(), QList<SqlApplicationPorts>{SqlApplicationPorts::example});
    EXPECT_EQ(SqlApplicationPortsInfo::toString(SqlApplicationPorts::example),
              QStringLiteral("SqlApplicationPorts.example"));
    const int port = SqlApplicationPortsInfo::port(SqlApplicationPorts::example);
    EXPECT_GT(port, 0);
    EXPECT_LT(port, 65536);
}
