#pragma once
// The maker's logo as a button: it opens the about box with the program's
// name, build, revision, logo and legal notice, and from there the licence
// list (qv_licenses.h).

#include <QDialog>
#include <QString>
#include <QWidget>

class QLabel;

inline const QString kLogoResource = QStringLiteral(":/packages/pkg_widgets/assets/icons/orbelt.png");

class QVAbout : public QWidget {
    Q_OBJECT

public:
    explicit QVAbout(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    // "About <title>" in the user's language.
    QString hoverHint() const;

    // Shows the about box (window-modal, not waited for here) and returns it.
    QDialog* ON_Tap();

    // "Build 2026-03-26 - 11:13:04" -> "2026".
    static QString buildYear(const QString& buildText);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_title;
    QLabel* m_logo;
};

// The about box: name, version line, logo, legal line, and the buttons
// "View licenses" and "Close".
class QVAboutDialog : public QDialog {
    Q_OBJECT

public:
    QVAboutDialog(const QString& name, const QString& version, const QString& legalese, QWidget* parent);

    // Shows the licence list (window-modal) and returns it.
    QDialog* showLicenses();

private:
    QString m_name;
    QString m_version;
    QString m_legalese;
};

// The licence list: what each entry covers, and its text.
class QVLicensePage : public QDialog {
    Q_OBJECT

public:
    QVLicensePage(const QString& name, const QString& version, const QString& legalese, QWidget* parent);
};
