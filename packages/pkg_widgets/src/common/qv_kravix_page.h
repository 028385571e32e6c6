#pragma once
// The package-registry icon of the footer: opens the program's page on the
// registry in the browser; its hover hint is the registry's host name.

#include <QColor>
#include <QWidget>

class QVIcon;
class QVTooltip;

class QVKravixPage : public QWidget {
    Q_OBJECT

public:
    explicit QVKravixPage(QWidget* parent = nullptr);

    // The registry page of the provided build-version record's package
    // ("unknown" without one); empty when the registry address is unusable.
    QString pageUrl() const;
    void ON_Click();
    QColor iconColor() const;

    QVTooltip* tooltip() const { return m_tooltip; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintIcon();

    QVIcon* m_icon;
    QVTooltip* m_tooltip;
};
