#pragma once
// The program's badge in the app bar: a disc coloured after the leading part
// of the title, holding the application icon in the contrasting colour.

#include <QColor>
#include <QString>
#include <QWidget>

class HeaderIcon : public QWidget {
    Q_OBJECT

public:
    explicit HeaderIcon(QString title, QWidget* parent = nullptr);

    // "MIRVO - PELK ..." -> "MIRVO"; without " - " the first word.
    static QString leadingPart(const QString& title);
    static QColor badgeColor(const QString& title);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
