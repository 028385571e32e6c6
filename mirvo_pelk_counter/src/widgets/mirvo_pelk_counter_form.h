#pragma once
// The program's form: one production-folder selector. Dimmed while a job
// runs; its label and hint follow the user's language.

#include "pkg_state_management/src/change_notifier.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class BusyProvider;
class MirvoPelkCounterFormParametersProvider;
#include "pkg_widgets/src/input/qv_single_directory_selector.h"

// The form's callback for the chosen folder: puts the report file into the
// form state, notifies its listeners and sets the shared valid flag above
// context (valid once the report file is set). The folder is scanned when
// the job starts, not here.
void onProductionFolderChosen(QWidget* context, MirvoPelkCounterFormParametersProvider& formState,
                              const QString& folder);

class MirvoPelkCounterForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kCookieKey = "input.project.root";

    explicit MirvoPelkCounterForm(QWidget* parent = nullptr);
    ~MirvoPelkCounterForm() override;

    QVSingleDirectorySelector* selector() const { return m_selector; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void attach();
    void rebuild();

    QPointer<QVSingleDirectorySelector> m_selector;
    std::shared_ptr<BusyProvider> m_busy;
    ChangeNotifier::ListenerId m_busyListener = 0;
};
