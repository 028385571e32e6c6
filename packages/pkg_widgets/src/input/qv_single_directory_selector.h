#pragma once
// Lets the user choose one folder with the folder dialog and remembers it
// under a preference key: a labelled frame with the chosen folder's name
// (full path as hover hint) and a folder button that opens the dialog at the
// folder chosen last time, or at its nearest existing parent.
// Nothing is shown until the user chooses in this run of the program.

#include "pkg_state_management/src/single_child_widget.h"

#include <QString>
#include <functional>

class QVBorderContainer;
class QVDisabled;
class QVFilledButton;
class QVText;
class QVTooltip;

class QVSingleDirectorySelector : public SingleChildWidget {
    Q_OBJECT

public:
    using OnSelected = std::function<void(const QString& folder)>;

    QVSingleDirectorySelector(bool disabled, QString label, QString hint, QString cookieKey, OnSelected onSelected,
                              QWidget* parent = nullptr);

    // A new declaration from the caller: the chosen folder and the selecting state stay.
    void setDisabled(bool disabled);
    bool disabled() const { return m_disabled; }
    // New label and hint from the caller (another language): the chosen folder stays.
    void setTexts(QString label, QString hint);

    const QString& folderName() const { return m_folderName; }
    const QString& folderPath() const { return m_folderPath; }
    bool selecting() const { return m_selecting; }

    // The folder the dialog starts at for a stored path: the path when a
    // folder exists there, else its nearest existing parent.
    static QString startingFolder(const QString& storedPath);

    // The folder button's handler.
    void ON_Select();

    QVBorderContainer* frame() const { return m_frame; }
    QVTooltip* frameTooltip() const { return m_tooltip; }
    QVText* folderText() const { return m_text; }
    QVFilledButton* button() const { return m_button; }
    QVDisabled* disabledLayer() const { return m_layer; }

protected:
    void didMount() override {}
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    bool m_disabled;
    QString m_label;
    QString m_hint;
    QString m_cookieKey;
    OnSelected m_onSelected;

    QString m_folderName;
    QString m_folderPath;
    bool m_selecting = false;

    QVDisabled* m_layer = nullptr;
    QVBorderContainer* m_frame = nullptr;
    QVTooltip* m_tooltip = nullptr;
    QVText* m_text = nullptr;
    QVFilledButton* m_button = nullptr;
};
