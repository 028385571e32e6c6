#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_state_management/src/uncaught_error.h"

#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>

namespace {
const QColor kUnchosenGrey(0xDC, 0xDC, 0xDC);
}

QVSingleDirectorySelector::QVSingleDirectorySelector(bool disabled, QString label, QString hint, QString cookieKey,
                                                     OnSelected onSelected, QWidget* parent)
    : SingleChildWidget(parent), m_disabled(disabled), m_label(std::move(label)), m_hint(std::move(hint)),
      m_cookieKey(std::move(cookieKey)), m_onSelected(std::move(onSelected)) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(10);

    m_text = new QVText;
    m_tooltip = new QVTooltip([this] { return m_folderPath; }, m_text);
    m_frame = new QVBorderContainer(m_hint, m_tooltip);
    // May shrink; takes what the button leaves.
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_frame->setMinimumWidth(0);
    row->addWidget(m_frame, 1);

    QVFilledButton::Options options;
    options.icon = QVIcon::toQIcon(QVIcons::folder, Qt::black); // drawn in the button's foreground colour
    options.tooltip = [this] { return m_hint; };
    options.iconSize = 24;
    options.padding = QMargins(20, 0, 20, 0);
    options.onPressed = [this] {
        if (m_disabled || m_selecting) return;
        runGuarded([this] { ON_Select(); });
    };
    m_button = new QVFilledButton(std::move(options));
    row->addWidget(m_button, 0);

    // Dimmed once as a whole, and deaf to the pointer, while disabled.
    m_layer = new QVDisabled(content, m_disabled);
    setChild(m_layer);
    rebuild();
    mountIfPlaced();
}

void QVSingleDirectorySelector::setDisabled(bool disabled) {
    m_disabled = disabled;
    rebuild();
}

void QVSingleDirectorySelector::setTexts(QString label, QString hint) {
    m_label = std::move(label);
    m_hint = std::move(hint);
    rebuild();
}

void QVSingleDirectorySelector::rebuild() {
    const bool chosen = !m_folderName.isEmpty();
    m_frame->setLabel(chosen ? m_label : m_hint);
    m_frame->setDisabled(m_disabled || m_selecting);
    QVTextStyle style;
    // The pale grey of an unchosen folder as faint as the page lets it read:
    // darkened on a light page, dimmed on a dark one, where it would pass for a name.
    if (!chosen) style.color = KitTheme::hintOnPage(this, kUnchosenGrey);
    m_text->setStyle(style);
    m_text->setText(chosen ? m_folderName : m_label);
    m_layer->setDisabled(m_disabled);
}

void QVSingleDirectorySelector::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && m_layer) rebuild();
    SingleChildWidget::changeEvent(event);
}

QString QVSingleDirectorySelector::startingFolder(const QString& storedPath) {
    QString path = storedPath;
    for (;;) {
        if (!path.isEmpty() && QFileInfo(path).isDir()) return path;
        if (DirectoryExtension::resolvedPath(path).split(u'/').size() < 2) return path;
        path = FileExtension::parentPath(path);
    }
}

void QVSingleDirectorySelector::ON_Select() {
    const std::shared_ptr<IApplication> application = ReadContext::read<IApplication>(this);
    const QString stored = application->getCookie(m_cookieKey);

    m_selecting = true;
    rebuild();
    try {
        const QString start = DirectoryExtension::resolvedPath(startingFolder(stored));
        // The answer is awaited on behalf of the application, not of the
        // selector: a choice made after the selector went is still stored and reported.
        QVDirectoryPicker::pick(
            start, qApp,
            [self = QPointer<QVSingleDirectorySelector>(this), application, key = m_cookieKey,
             onSelected = m_onSelected](const QVDirectoryPickerResult& result) {
                if (self) {
                    self->m_selecting = false;
                    self->rebuild();
                }
                if (result.isEmpty()) return;
                const QString folder = result.directory();
                if (self) {
                    self->m_folderName = DirectoryExtension::getName(folder);
                    self->m_folderPath = DirectoryExtension::resolvedPath(folder);
                    self->rebuild();
                }
                application->setCookie(key, folder);
                if (onSelected) onSelected(folder);
            },
            window());
    } catch (...) {
        // Never left dimmed and inert by a dialog that failed to open.
        m_selecting = false;
        rebuild();
        throw;
    }
}
