#pragma once
// The window run in place of the program when start-up fails (a required
// tool is missing): the program's title in an app bar and, on a red box,
// the error text with its web and e-mail addresses as links, wrapped within
// the window (a word wider than it broken where it must) and scrolled when
// taller than it.
// Independent of the program's providers, themes and texts: a light
// palette and English control texts of its own.

#include <QString>
#include <QWidget>

class QTextBrowser;

class QVFailedApplication : public QWidget {
    Q_OBJECT

public:
    QVFailedApplication(QString title, QString message, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }

    // The message as rich text: HTML-escaped, addresses turned into links.
    static QString linkify(const QString& message);
    // The target of an address as written: "mailto:" for e-mail, "http://" for a web address without scheme.
    static QString linkTarget(const QString& address);

    // The message as shown: read-only, selectable, its links opened by the window.
    QTextBrowser* messageText() const { return m_messageText; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    static constexpr int kBoxMargin = 16;
    void fitMessageToWidth();

    QString m_title;
    QString m_message;
    QTextBrowser* m_messageText;
};
