/*
 * Supplies one monospaced font family for the widgets. loadFamily registers the two bundled font
 * resources with Qt's font database and takes the family of the first that loads; failing that, it
 * uses a named installed family, else the system's fixed font. family() works this out once and
 * keeps it, so the resources are registered only on the first call. apply and the wrapper widget
 * both set only the family, so size and weight come from the base font or from inheritance.
 */
#include "pkg_widgets/src/common/qv_monospace_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QVBoxLayout>

namespace {

QString loadFamily() {
    QString family;
    for (const char* path : {":/packages/pkg_widgets/fonts/RobotoMono-Regular.ttf",
                             ":/packages/pkg_widgets/fonts/RobotoMono-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // Only the first family found is kept. Both files are still registered, and if the regular
        // file fails to load, the bold file's family is used.
        if (family.isEmpty() && !families.isEmpty()) family = families.first();
    }
    if (!family.isEmpty()) return family;
    if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) return QStringLiteral("DejaVu Sans Mono");
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace

QString QVMonospaceFont::family() {
    // A function-local static is initialised once, even with concurrent first callers, so later
    // calls return the cached name.
    static const QString family = loadFamily();
    return family;
}

QFont QVMonospaceFont::apply(const QFont& base) {
    QFont f = base;
    f.setFamilies({family()});
    // The style hint lets Qt fall back to some fixed-pitch font if the family cannot be matched.
    f.setStyleHint(QFont::Monospace);
    return f;
}

QString QVMonospaceFont::licenseText() {
    QFile file(QStringLiteral(":/packages/pkg_widgets/fonts/RobotoMono-LICENSE.txt"));
    // An unreadable resource gives an empty text rather than an error.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QVMonospaceFont::QVMonospaceFont(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
    // A font with only the family set: the rest is still inherited.
    QFont f;
    f.setFamilies({family()});
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
}
