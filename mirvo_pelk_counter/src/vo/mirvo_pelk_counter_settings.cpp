/*
 * Fills the SimpleRunnerSettings record that the runner shell starts the program with. It sets the
 * window title, the local tools that must be found, the localization delegate, a form factory, the
 * two job callbacks and the build record.
 */
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"

#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_callback.h"
#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_parameters_callback.h"
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"
#include "mirvo_pelk_counter/src/widgets/mirvo_pelk_counter_form.h"

SimpleRunnerSettings mirvoPelkCounterSettings() {
    SimpleRunnerSettings settings;
    settings.title = QStringLiteral("MIRVO - PELK Dozivuvur Counter");
    // The spreadsheet tool is required at start though the job only reads PDFs.
    settings.localServices = {LocalService::pdfInfo, LocalService::spreadsheet};
    settings.localizationsDelegates = {MirvoPelkCounterText::delegate()};
    // A factory rather than a widget: every call builds a new form.
    settings.form = [] { return new MirvoPelkCounterForm; };
    settings.workerCallback = mirvo_pelk_counterWorkerCallback;
    settings.parametersCallback = mirvo_pelk_counterWorkerParametersCallback;
    settings.buildVersion = {QStringLiteral("mirvo_pelk_counter"), QStringLiteral("Build 2026-03-26 - 11:13:04"),
                             QStringLiteral("Revision 42618"), QStringLiteral("Version 0.0.1")};
    return settings;
}
