/*
 * Builds the route table that maps "/runner" to the program's page and "/empty" to a blank page
 * showing the title.
 */
#include "pkg_simple_runner/src/application/shared_object_tree.h"

#include "pkg_simple_runner/src/application/empty_page.h"

RouteTable detail::initRoutes(const QString& title, std::function<QWidget*(QWidget* context)> runnerPage) {
    RouteTable routes;
    routes.emplace_back(QStringLiteral("/runner"), std::move(runnerPage));
    routes.emplace_back(QStringLiteral("/empty"), [title](QWidget*) { return new EmptyPage(title); });
    return routes;
}
