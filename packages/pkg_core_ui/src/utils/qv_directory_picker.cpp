/*
 * Opens a folder dialog without blocking and reports the choice later through a callback. pick
 * wraps the caller's callback in an answer that checks a QPointer to the caller and turns the
 * folder into a QVDirectoryPickerResult. It hands that answer to the dialog function stored by
 * setDialog, or to a native QFileDialog when none is stored. An error thrown while opening is
 * logged at SEVERE with a stack trace and thrown on.
 */
#include "pkg_core_ui/src/utils/qv_directory_picker.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/utils/logger.h"

#include "pkg_state_management/src/uncaught_error.h"

#include <QFileDialog>
#include <QPointer>
#include <stdexcept>

namespace {

QVDirectoryPicker::Dialog& dialog() {
    static QVDirectoryPicker::Dialog d;
    return d;
}

// Window-modal but not blocking: open() returns at once and the answer comes
// from the dialog's finished signal.
void nativeDialog(QWidget* parent, const QString& initialFolder, QVDirectoryPicker::Answer answer) {
    // The dialog starts without a parent so WA_WindowPropagation is set before it gets one.
    // setParent then passes the dialog's own window flags, so it stays a separate window.
    auto* dialog = new QFileDialog(nullptr, QString(), initialFolder);
    // A window takes no palette from its parent unless told so before it is
    // given one: then it wears the theme's palette and follows its changes.
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->setParent(parent, dialog->windowFlags());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QString chosen = dialog->selectedFiles().value(0);
        // A dialog that is accepted with no selection still answers nothing, because value(0) on
        // an empty list gives an empty string.
        if (result == QDialog::Accepted && !chosen.isEmpty()) answer(chosen);
        else answer(std::nullopt);
    });
    dialog->open();
}

const Logger& logger() { return Logger::get(QStringLiteral("QVDirectoryPicker")); }

} // namespace

const QVDirectoryPickerResult& QVDirectoryPickerResult::empty() {
    static const QVDirectoryPickerResult none;
    return none;
}

QString QVDirectoryPickerResult::directory() const {
    if (isEmpty()) throw std::logic_error("QVDirectoryPickerResult.directory: no folder was chosen");
    return *m_path;
}

void QVDirectoryPicker::pick(const QString& initialFolder, const QObject* caller, Done done, QWidget* parent) {
    logger().info(QStringLiteral("QVDirectoryPicker.pick()"));
    // The guard becomes null when the caller is deleted before the answer, and then the answer is
    // dropped. An empty Done is skipped the same way.
    Answer answer = [guard = QPointer<const QObject>(caller), done = std::move(done)](std::optional<QString> chosen) {
        if (!guard || !done) return;
        runGuarded([&] { done(chosen ? QVDirectoryPickerResult(chosen) : QVDirectoryPickerResult::empty()); });
    };
    try {
        // An empty std::function tests false, so after setDialog({}) the native dialog is used.
        if (dialog()) dialog()(parent, initialFolder, std::move(answer));
        else nativeDialog(parent, initialFolder, std::move(answer));
    } catch (const QVException& e) {
        logger().severe(QStringLiteral("QVDirectoryPicker.pick() error: ") + e.message(), e.message(), e.stackTrace());
        throw;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        logger().severe(QStringLiteral("QVDirectoryPicker.pick() error: ") + text, text,
                        QVException::currentStackTrace());
        throw;
    }
}

void QVDirectoryPicker::setDialog(Dialog d) { dialog() = std::move(d); }
