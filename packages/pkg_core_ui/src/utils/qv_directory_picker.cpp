#include "pkg_core_ui/src/utils/qv_directory_picker.h"

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/utils/logger.h"

#include <QFileDialog>
#include <stdexcept>

namespace {

QVDirectoryPicker::Dialog& dialog() {
    static QVDirectoryPicker::Dialog d;
    return d;
}

std::optional<QString> nativeDialog(QWidget* parent, const QString& initialFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), initialFolder);
    if (chosen.isNull()) return std::nullopt;
    return chosen;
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

QVDirectoryPickerResult QVDirectoryPicker::pick(const QString& initialFolder, QWidget* parent) {
    logger().info(QStringLiteral("QVDirectoryPicker.pick()"));
    try {
        const auto chosen = dialog() ? dialog()(parent, initialFolder) : nativeDialog(parent, initialFolder);
        return chosen ? QVDirectoryPickerResult(chosen) : QVDirectoryPickerResult::empty();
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
