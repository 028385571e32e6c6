#include "pkg_widgets/src/input/qv_single_directory_selector.h"

#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core_ui/src/interfaces/i_application.h"
#include "pkg_core_ui/src/utils/qv_directory_picker.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/src/uncaught_error.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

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

    m_frame = new QGroupBox(content);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_frame->setMinimumWidth(0);
    auto* frameLayout = new QHBoxLayout(m_frame);
    m_text = new QLabel(m_frame);
    m_text->setObjectName(QStringLiteral("folder"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(0);
    frameLayout->addWidget(m_text);
    row->addWidget(m_frame, 1);

    m_button = new QPushButton(content);
    m_button->setObjectName(QStringLiteral("selectButton"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    m_button->setIconSize(QSize(24, 24));
    m_button->setToolTip(m_hint);
    m_button->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 20px; }"));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_disabled || m_selecting) return;
        runGuarded([this] { ON_Select(); });
    });
    row->addWidget(m_button, 0);

    // Dimmed once as a whole, and deaf to the pointer, while disabled.
    m_dim = new QGraphicsOpacityEffect(content);
    content->setGraphicsEffect(m_dim);
    setChild(content);
    rebuild();
    mountIfPlaced();
}

void QVSingleDirectorySelector::setDisabled(bool disabled) {
    m_disabled = disabled;
    rebuild();
}

void QVSingleDirectorySelector::rebuild() {
    const bool chosen = !m_folderName.isEmpty();
    m_frame->setTitle(chosen ? m_label : m_hint);
    m_frame->setEnabled(!m_disabled && !m_selecting);
    m_frame->setToolTip(m_folderPath);
    m_text->setText(chosen ? m_folderName : m_label);
    QPalette palette = m_text->palette();
    if (chosen) palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    else palette.setColor(QPalette::WindowText, kUnchosenGrey);
    m_text->setPalette(palette);

    m_dim->setOpacity(m_disabled ? 0.5 : 1.0);
    m_dim->setEnabled(m_disabled);
    if (QWidget* content = child()) content->setAttribute(Qt::WA_TransparentForMouseEvents, m_disabled);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents, m_disabled);
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents, m_disabled);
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
    const auto application = ReadContext::read<IApplication>(this);
    const QString stored = application->getCookie(m_cookieKey);

    m_selecting = true;
    rebuild();
    // The selector may be removed while the dialog is open; the choice is still stored and reported.
    QPointer<QVSingleDirectorySelector> self(this);
    const QString cookieKey = m_cookieKey;
    const OnSelected onSelected = m_onSelected;
    QVDirectoryPickerResult result;
    try {
        const QString start = DirectoryExtension::resolvedPath(startingFolder(stored));
        result = QVDirectoryPicker::pick(start, this);
    } catch (...) {
        // Never left dimmed and inert by a failed dialog.
        if (self) {
            self->m_selecting = false;
            self->rebuild();
        }
        throw;
    }
    if (self) {
        m_selecting = false;
        rebuild();
    }
    if (result.isEmpty()) return;

    const QString folder = result.directory();
    if (self) {
        m_folderName = DirectoryExtension::getName(folder);
        m_folderPath = DirectoryExtension::resolvedPath(folder);
        rebuild();
    }
    application->setCookie(cookieKey, folder);
    if (onSelected) onSelected(folder);
}
