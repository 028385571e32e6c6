#pragma once
// The window's navigator: shows one page, the current route, and replaces it
// on request. It stands below every shared provider, so a page built by it
// (and anything opened from the window) reaches them; it is the widget that
// navigatorKey() hands to code without a context of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QStackedLayout;

// Route name -> page builder, in insertion order. A builder gets the context
// the page will stand in.
using PageBuilder = std::function<QWidget*(QWidget* context)>;
using RouteTable = std::vector<std::pair<QString, PageBuilder>>;

// The builder of route in table, or an empty function.
PageBuilder routeBuilder(const RouteTable& table, const QString& route);

class QVNavigator : public QWidget {
    Q_OBJECT

public:
    explicit QVNavigator(QWidget* parent = nullptr);
    ~QVNavigator() override;

    // Replaces the current page by the one builder makes; the old page goes
    // once the new one stands, so the history holds one route at a time.
    void pushReplacement(const QString& routeName, const PageBuilder& builder);
    // Makes the page of routeName now, out of sight, laid out and drawn once,
    // so that a later pushReplacement of that route only has to show it.
    void prepare(const QString& routeName, const PageBuilder& builder);
    bool hasPrepared(const QString& routeName) const { return m_prepared && m_preparedRoute == routeName; }

    QWidget* currentPage() const { return m_page; }
    const QString& currentRoute() const { return m_route; }

    // The navigator above context (context itself included), or null.
    static QVNavigator* of(const QWidget* context);

signals:
    void routeChanged(const QString& routeName);

private:
    QStackedLayout* m_stack;
    QPointer<QWidget> m_page;
    QString m_route;
    QPointer<QWidget> m_prepared;
    QString m_preparedRoute;
};
