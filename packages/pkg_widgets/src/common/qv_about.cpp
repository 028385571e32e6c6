/*
 * Provides the about entry point: a small logo with a hover hint that, on tap, opens a
 * window-modal about box built from the provided build-version record. That box opens the licence
 * list. Both dialogs copy locale, font and theme from the widget that opened them and delete
 * themselves when closed. They word their titles and buttons in Dutch for a Dutch locale and in
 * English otherwise.
 */
#include "pkg_widgets/src/common/qv_about.h"

#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_themes/src/base/theme.h"
#include "pkg_widgets/src/common/qv_licenses.h"
#include "pkg_widgets/src/common/qv_tap_area.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/l10n/pkg_widgets_text.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const Logger& logger() { return Logger::get(QStringLiteral("QVAbout")); }

// Only Dutch gets Dutch texts; every other language gets English.
bool dutch(const QWidget* w) { return w->locale().language() == QLocale::Dutch; }

QPixmap logo(int width) {
    // Read as the PNG it is: left to guess, the reader loads every image
    // plugin to ask it first.
    QImageReader reader(kLogoResource, "png");
    reader.setAutoDetectImageFormat(false);
    // A failed read gives a null image, so the label then shows no logo instead of failing.
    return QPixmap::fromImage(reader.read()).scaledToWidth(width, Qt::SmoothTransformation);
}

// Dialogs take the palette, font and locale of the widget they were opened from.
void inherit(QDialog* dialog, const QWidget* from) {
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->setLocale(from->locale());
    dialog->setFont(from->font());
    // A window takes no palette from its parent: the box gets the current theme itself.
    if (auto theme = Theme::maybeOf(from)) {
        Theme::apply(dialog, theme);
        // Below a style sheet Qt passes no palette on to children: the texts take the theme's colours here.
        const QPalette palette = dialog->palette();
        dialog->setStyleSheet(dialog->styleSheet() +
                              QStringLiteral("QLabel { color: %1; } QListWidget, QTextBrowser { color: %2; background: %3; }")
                                  .arg(palette.color(QPalette::WindowText).name(), palette.color(QPalette::Text).name(),
                                       palette.color(QPalette::Base).name()));
    } else {
        // Without a theme, the opener's palette is copied as it is and no style sheet is added.
        dialog->setPalette(from->palette());
    }
    // Each dialog is deleted when closed, so a pointer returned by ON_Tap or showLicenses must not
    // be kept past closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal blocks only the opener's window.
    dialog->setWindowModality(Qt::WindowModal);
}

QWidget* heading(const QString& name, const QString& version, const QString& legalese, int logoWidth,
                 QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    auto* icon = new QLabel(box);
    // The object names let style sheets and findChild reach each part.
    icon->setObjectName(QStringLiteral("logo"));
    icon->setPixmap(logo(logoWidth));
    auto* title = new QLabel(name, box);
    title->setObjectName(QStringLiteral("name"));
    // Plain text, so a name or version holding markup characters shows literally.
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setPixelSize(22);
    title->setFont(f);
    auto* versionLabel = new QLabel(version, box);
    versionLabel->setObjectName(QStringLiteral("version"));
    versionLabel->setTextFormat(Qt::PlainText);
    auto* legal = new QLabel(legalese, box);
    legal->setObjectName(QStringLiteral("legalese"));
    legal->setTextFormat(Qt::PlainText);
    QFont small = legal->font();
    small.setPixelSize(12);
    legal->setFont(small);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(versionLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(legal, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

QVAbout::QVAbout(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title)) {
    auto* logoImage = new QLabel;
    logoImage->setPixmap(logo(22));
    // The hint is passed as a function, not a fixed string. The tap area around the 22-pixel logo
    // calls ON_Tap.
    m_tooltip = new QVTooltip([this] { return hoverHint(); }, new QVTapArea(logoImage, [this] { ON_Tap(); }), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QString QVAbout::hoverHint() const { return PkgWidgetsText::of(this).about(m_title); }

QString QVAbout::buildYear(const QString& buildText) {
    // Takes the second space-separated word, then its part before the first hyphen. A text without
    // a space gives an empty year.
    return buildText.split(u' ').value(1).split(u'-').value(0);
}

QDialog* QVAbout::ON_Tap() {
    QV_TRACE(logger());
    const auto provided = QVProvider<QVBuildVersion>::maybeOf(this);
    // Without a provided record, a default-constructed one is used, so the box still opens.
    const QVBuildVersion record = provided ? *provided : QVBuildVersion{};
    const QString legalese = QStringLiteral("\u00A9 ") + buildYear(record.buildText) + QStringLiteral(" Torvak B.V.");
    // The version line is the build text and the revision text, joined by a comma.
    auto* dialog = new QVAboutDialog(m_title, record.buildText + QStringLiteral(", ") + record.revisionText,
                                     legalese, this);
    // open() shows the box and returns at once; the box is parented to this widget.
    dialog->open();
    return dialog;
}

QVAboutDialog::QVAboutDialog(const QString& name, const QString& version, const QString& legalese, QWidget* parent)
    : QDialog(parent), m_name(name), m_version(version), m_legalese(legalese) {
    inherit(this, parent);
    setWindowTitle(dutch(this) ? QStringLiteral("Over ") + name : QStringLiteral("About ") + name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(name, version, legalese, 95, this));
    auto* buttons = new QDialogButtonBox(this);
    auto* licenses = buttons->addButton(dutch(this) ? QStringLiteral("Licenties bekijken") : QStringLiteral("View licenses"),
                                        QDialogButtonBox::ActionRole);
    licenses->setObjectName(QStringLiteral("viewLicenses"));
    auto* close = buttons->addButton(dutch(this) ? QStringLiteral("Sluiten") : QStringLiteral("Close"),
                                     QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(licenses, &QPushButton::clicked, this, [this] { showLicenses(); });
    // Close and Escape both reach reject, which closes the box and, through WA_DeleteOnClose,
    // deletes it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QDialog* QVAboutDialog::showLicenses() {
    // Parented to the about box, so the list takes its locale, font and theme from it.
    auto* page = new QVLicensePage(m_name, m_version, m_legalese, this);
    page->open();
    return page;
}

QVLicensePage::QVLicensePage(const QString& name, const QString& version, const QString& legalese, QWidget* parent)
    : QDialog(parent) {
    inherit(this, parent);
    setWindowTitle(dutch(this) ? QStringLiteral("Licenties") : QStringLiteral("Licenses"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(name, version, legalese, 48, this));

    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("packages"));
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("licenseText"));
    // Links inside a licence text are not followed in the browser.
    text->setOpenLinks(false);
    const auto entries = QVLicenses::licenses();
    for (const QVLicenseEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.packages.join(QStringLiteral(", ")), list);
        // Each item keeps its licence text in UserRole for the selection handler below.
        item->setData(Qt::UserRole, entry.text);
    }
    connect(list, &QListWidget::currentItemChanged, text, [text](QListWidgetItem* item) {
        // A cleared selection passes a null item, which empties the text.
        text->setPlainText(item ? item->data(Qt::UserRole).toString() : QString());
    });
    // The row is selected only after the connection exists, so the first entry's text shows at
    // once. An empty list leaves the text blank.
    if (list->count() > 0) list->setCurrentRow(0);
    auto* split = new QSplitter(this);
    split->addWidget(list);
    split->addWidget(text);
    // The text pane gets stretch 3 and the list keeps the default, so extra width goes to the
    // text.
    split->setStretchFactor(1, 3);
    // Stretch 1 gives the splitter the height left over after the heading and the buttons.
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(dutch(this) ? QStringLiteral("Sluiten") : QStringLiteral("Close"),
                                     QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
