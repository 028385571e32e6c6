/*
 * Tests the counter's form state against the shared valid flag. Validating the form sets the flag.
 * Choosing a production folder names the report after that folder. The worker-parameters callback
 * turns the state into job parameters or throws. The fixture provides the valid flag above a bare
 * widget, so that the form state can reach the flag through that widget. The provider is polished
 * before any test validates.
 */
#include "mirvo_pelk_counter/src/callbacks/mirvo_pelk_counter_worker_parameters_callback.h"
#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_worker_parameters.h"
#include "mirvo_pelk_counter/src/widgets/mirvo_pelk_counter_form.h"

#include "test_files.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_state_management/src/qv_provider.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The form state and the shared valid flag, provided above a form widget.
class FormStateTest : public TempFolderTest {
protected:
    // Each test gets a fresh widget and provider. The listener counts how often the form state
    // notifies, and the folder test expects exactly one notification per real change.
    void SetUp() override {
        m_form = new QWidget;
        m_provider = std::make_unique<QVProvider<MyFormIsValidProvider>>(
            [this](QWidget*) { return m_valid; }, false, m_form);
        // A top-level provider mounts (creates its value) once polished.
        m_provider->ensurePolished();
        m_state->addListener([this] { ++m_notified; });
    }

    // The provider hands out this same object, so the tests read the valid flag from it directly.
    std::shared_ptr<MyFormIsValidProvider> m_valid = std::make_shared<MyFormIsValidProvider>();
    std::shared_ptr<MirvoPelkCounterFormParametersProvider> m_state =
        std::make_shared<MirvoPelkCounterFormParametersProvider>();
    std::unique_ptr<QVProvider<MyFormIsValidProvider>> m_provider;
    QWidget* m_form = nullptr;
    int m_notified = 0;
};

// A report file alone is enough for the form to be valid; empty TSV, impo and offset lists do not
// block it.
TEST_F(FormStateTest, ValidOnceTheReportFileIsSetWhateverTheLists) {
    EXPECT_FALSE(m_state->doValidate(m_form));
    EXPECT_FALSE(m_valid->isValid());
    m_state->setFile(path(QStringLiteral("r.md")));
    EXPECT_TRUE(m_state->doValidate(m_form));
    EXPECT_TRUE(m_valid->isValid());
    // Nothing of its own in the form-state file, so none is written.
    EXPECT_EQ(m_state->toJson().size(), 1u);
}

TEST_F(FormStateTest, ChoosingAFolderNamesTheReportNotifiesOnceAndEnablesStart) {
    const QString folder = path(QStringLiteral("Week 3"));
    QDir().mkpath(folder);
    onProductionFolderChosen(m_form, *m_state, folder);
    EXPECT_EQ(m_notified, 1);
    EXPECT_TRUE(m_valid->isValid());
    EXPECT_EQ(m_state->file(), std::optional<QString>(folder + QStringLiteral("/Week 3.md")));

    // The same folder again changes nothing; a folder that is gone clears the form.
    onProductionFolderChosen(m_form, *m_state, folder);
    EXPECT_EQ(m_notified, 1);
    // A path that does not exist counts as a change: it notifies a second time and clears both the
    // file and the valid flag.
    onProductionFolderChosen(m_form, *m_state, path(QStringLiteral("gone")));
    EXPECT_EQ(m_notified, 2);
    EXPECT_FALSE(m_state->file());
    EXPECT_FALSE(m_valid->isValid());
}

// The callback keeps the reply channel and the text set of the base parameters. It takes the
// production folder from the report's folder, so .../Week 3/Week 3.md gives .../Week 3, and the
// three lists stay empty.
TEST_F(FormStateTest, TheJobGetsTheReportItsFolderToScanAndTheShellsChannel) {
    ReceivePort reply;
    const WorkerParameters base(reply.sendPort(), std::make_shared<SimpleRunnerTextNl>());
    m_state->setFile(path(QStringLiteral("Week 3/Week 3.md")));
    const auto made = std::dynamic_pointer_cast<const MirvoPelkCounterWorkerParameters>(
        mirvo_pelk_counterWorkerParametersCallback(m_form, m_state, base));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sendPort, reply.sendPort());
    EXPECT_TRUE(made->text->isDutch());
    EXPECT_EQ(made->file, path(QStringLiteral("Week 3/Week 3.md")));
    EXPECT_EQ(made->productionFolder, path(QStringLiteral("Week 3")));
    EXPECT_TRUE(made->tsvFiles.isEmpty() && made->impoFiles.isEmpty() && made->offsetFiles.isEmpty());
}

// Two cases are refused with QVException: a report file that is not set, and a form state of any
// other type even when its file is set.
TEST_F(FormStateTest, AJobCannotStartWithoutAReportFileOrWithAnotherFormState) {
    const WorkerParameters base(SendPort(), std::make_shared<SimpleRunnerTextEn>());
    EXPECT_THROW(mirvo_pelk_counterWorkerParametersCallback(m_form, m_state, base), QVException);
    class OtherForm : public FormParametersProvider {
        bool doValidate(QWidget*) override { return true; }
    };
    const std::shared_ptr<FormParametersProvider> other = std::make_shared<OtherForm>();
    other->setFile(path(QStringLiteral("r.md")));
    EXPECT_THROW(mirvo_pelk_counterWorkerParametersCallback(m_form, other, base), QVException);
}

} // namespace
