#pragma once
// The package-registry icon of the footer: opens the program's page on the
// registry in the browser; its hover hint is the registry's host name.

#include <QWidget>

class QLabel;

class QVKravixPage : public QWidget {
    Q_OBJECT

public:
    explicit QVKravixPage(QWidget* parent = nullptr);

    // The registry page of the provided build-version record's package
    // ("unknown" without one); empty when the registry address is unusable.
    QString pageUrl() const;
    void ON_Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintIcon();

    QLabel* m_icon;
};
