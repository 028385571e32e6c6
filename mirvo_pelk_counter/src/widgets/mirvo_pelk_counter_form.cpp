/*
 * Builds the form's one production-folder selector once the widget is placed among its providers,
 * and turns each chosen folder into the report file of the form state. attach reads the
 * BusyProvider, dims the selector through a listener while a job runs, then calls rebuild. rebuild
 * creates the selector the first time; after that it only swaps the label and hint, which
 * changeEvent triggers on a language change.
 */
#include "mirvo_pelk_counter/src/widgets/mirvo_pelk_counter_form.h"

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"
#include "mirvo_pelk_counter/src/process/production_folder_scan.h"
#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include <QEvent>
#include <QVBoxLayout>

#include <optional>

void onProductionFolderChosen(QWidget* context, MirvoPelkCounterFormParametersProvider& formState,
                              const QString& folder) {
    const QString report = productionReportFile(folder);
    // An empty report path becomes no file, so doValidate below marks the form invalid.
    const std::optional<QString> file = report.isEmpty() ? std::nullopt : std::optional<QString>(report);
    // Compared first, so picking the same folder again does not call setFile.
    if (formState.file() != file) formState.setFile(file);
    formState.doValidate(context);
}

MirvoPelkCounterForm::MirvoPelkCounterForm(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QVProviderScope::whenPlaced(this, [this] { attach(); });
}

MirvoPelkCounterForm::~MirvoPelkCounterForm() {
    // The listener captures this, so it is removed here and the BusyProvider never calls into a
    // destroyed form; m_busy is null if attach never ran.
    if (m_busy) m_busy->removeListener(m_busyListener);
}

void MirvoPelkCounterForm::attach() {
    m_busy = ReadContext::read<BusyProvider>(this);
    m_busyListener = m_busy->addListener([this] {
        if (m_selector) m_selector->setDisabled(m_busy->isBusy());
    });
    rebuild();
}

void MirvoPelkCounterForm::rebuild() {
    // Before attach there is no busy state to start the selector from, so a locale change at that
    // point builds nothing.
    if (!m_busy) return;
    const auto* texts = Localizations::maybeOf<MirvoPelkCounterText>(this);
    const QString label = texts ? texts->productionFolderLabel() : QString();
    const QString hint = texts ? texts->productionFolderHint() : QString();
    // Updated in place: a new selector would forget the folder the user chose.
    if (m_selector) {
        m_selector->setTexts(label, hint);
        return;
    }
    m_selector = new QVSingleDirectorySelector(
        m_busy->isBusy(), label, hint, QString::fromLatin1(kCookieKey), [self = QPointer(this)](const QString& folder) {
            // self is a QPointer, so if the form was destroyed before the callback runs, the
            // choice is ignored.
            if (!self) return;
            const auto formState = ReadContext::read<MirvoPelkCounterFormParametersProvider>(self);
            onProductionFolderChosen(self, *formState, folder);
        });
    layout()->addWidget(m_selector);
}

void MirvoPelkCounterForm::changeEvent(QEvent* event) {
    // A new language: the selector's label and hint follow.
    if (event->type() == QEvent::LocaleChange) rebuild();
    QWidget::changeEvent(event);
}
