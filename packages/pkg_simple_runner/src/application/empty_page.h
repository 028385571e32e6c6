#pragma once
// The splash page, route "/empty": the app bar with badge and title over the
// loading animation.

#include <QString>
#include <QWidget>

class EmptyPage : public QWidget {
    Q_OBJECT

public:
    explicit EmptyPage(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

private:
    QString m_title;
};

// The app bar's title of both pages: badge, a gap of 20 and the title.
QWidget* pageTitleRow(const QString& title);
