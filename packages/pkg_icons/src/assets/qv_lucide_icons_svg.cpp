/*
 * Maps each icon that has an outline drawing to that drawing's name in a fixed table, and reads
 * the SVG text for a row from the package resources only when that row is first asked for.
 * qvLucideOutline goes from an icon to its row through an index array built once, then to
 * outlineAt. outlineAt keeps one cached drawing per row behind a once flag, so each row's file is
 * read at most once and the returned reference keeps its address until the program exits.
 * qvLucideOutlineTable sends every row through the same cache, so calling it reads all drawings.
 * An icon that has no row gets null, and the caller draws it some other way.
 */
#include "pkg_icons/src/assets/qv_lucide_icons_svg.h"

#include <QFile>

#include <array>
#include <iterator>
#include <mutex>

namespace {

// One table row: the icon, and the drawing's file name as a string literal, which lives as long as
// the program.
struct Entry {
    QVIcons icon;
    const char* name;
};

// Read by CMake as well, to pick the drawings the resources ship: keep one
// entry per line.
constexpr Entry kOutlines[] = {
    {QVIcons::compose, "puzzle"},
    {QVIcons::add, "square-plus"},
    {QVIcons::application, "settings"},
    {QVIcons::applications, "grip"},
    {QVIcons::arrangeAllDown, "arrow-down-to-line"},
    {QVIcons::arrangeAllUp, "arrow-up-to-line"},
    {QVIcons::arrangeBottom, "send-to-back"},
    {QVIcons::arrangeDownward, "square-arrow-down"},
    {QVIcons::arrangeTop, "bring-to-front"},
    {QVIcons::arrangeUpward, "square-arrow-up"},
    {QVIcons::arrowLeft, "arrow-left"},
    {QVIcons::arrowRight, "arrow-right"},
    {QVIcons::aspectRatio, "ratio"},
    {QVIcons::blocked, "shield-ban"},
    {QVIcons::bugReport, "bug"},
    {QVIcons::campaign, "package"},
    {QVIcons::chart, "chart-area"},
    {QVIcons::chat, "message-square"},
    {QVIcons::chatMessage, "messages-square"},
    {QVIcons::check, "check"},
    {QVIcons::checkboxChecked, "square-check"},
    {QVIcons::checkboxUnchecked, "square"},
    {QVIcons::chevronsLeft, "chevrons-left"},
    {QVIcons::chevronsRight, "chevrons-right"},
    {QVIcons::children, "ellipsis"},
    {QVIcons::clear, "x"},
    {QVIcons::close, "x"},
    {QVIcons::clock, "clock"},
    {QVIcons::cloudUpload, "cloud-upload"},
    {QVIcons::collapseAll, "chevrons-down-up"},
    {QVIcons::confirm, "shield-check"},
    {QVIcons::book, "book"},
    {QVIcons::bookmark, "bookmark"},
    {QVIcons::contract, "arrow-right-from-line"},
    {QVIcons::copy, "clipboard-copy"},
    {QVIcons::create, "pencil"},
    {QVIcons::customer, "badge-dollar-sign"},
    {QVIcons::darkMode, "moon"},
    {QVIcons::dashboard, "layout-dashboard"},
    {QVIcons::dataArray, "brackets"},
    {QVIcons::dataObject, "braces"},
    {QVIcons::decrement, "circle-minus"},
    {QVIcons::devices, "tablet-smartphone"},
    {QVIcons::diskFull, "database-zap"},
    {QVIcons::dna, "landmark"},
    {QVIcons::down, "chevron-down"},
    {QVIcons::duplicate, "copy-plus"},
    {QVIcons::edit, "pencil"},
    {QVIcons::error, "server-crash"},
    {QVIcons::expand, "arrow-left-from-line"},
    {QVIcons::expandAll, "chevrons-up-down"},
    {QVIcons::export_, "folder-output"},
    {QVIcons::eyeOff, "eye-off"},
    {QVIcons::eyeOn, "eye"},
    {QVIcons::fastForward, "fast-forward"},
    {QVIcons::fastRewind, "rewind"},
    {QVIcons::fieldSelect, "grip-horizontal"},
    {QVIcons::file, "file"},
    {QVIcons::fileContent, "file-search"},
    {QVIcons::fileDownload, "download"},
    {QVIcons::fileSystem, "database"},
    {QVIcons::fileUpload, "upload"},
    {QVIcons::firstPage, "chevron-first"},
    {QVIcons::focus, "focus"},
    {QVIcons::folder, "folder"},
    {QVIcons::folderCheck, "folder-check"},
    {QVIcons::folderDownload, "folder-closed"},
    {QVIcons::folderLock, "folder-lock"},
    {QVIcons::folderPen, "folder-pen"},
    {QVIcons::folderSync, "folder-sync"},
    {QVIcons::formatAlignCenter, "text-align-center"},
    {QVIcons::formatAlignJustify, "text-align-justify"},
    {QVIcons::formatAlignLeft, "text-align-start"},
    {QVIcons::formatAlignRight, "text-align-end"},
    {QVIcons::formatBold, "bold"},
    {QVIcons::formatColorBackground, "paint-bucket"},
    {QVIcons::formatColorForeground, "baseline"},
    {QVIcons::formatItalic, "italic"},
    {QVIcons::formatStrikethrough, "strikethrough"},
    {QVIcons::formatUnderline, "underline"},
    {QVIcons::fullscreen, "maximize"},
    {QVIcons::harddisk, "hard-drive"},
    {QVIcons::help, "circle-question-mark"},
    {QVIcons::history, "history"},
    {QVIcons::hourglass, "hourglass"},
    {QVIcons::image, "camera"},
    {QVIcons::imageFailed, "camera-off"},
    {QVIcons::imagebank, "camera"},
    {QVIcons::import, "folder-input"},
    {QVIcons::importExport, "arrow-left-right"},
    {QVIcons::increment, "circle-plus"},
    {QVIcons::info, "info"},
    {QVIcons::key, "key-round"},
    {QVIcons::knowledgeBase, "book-open-check"},
    {QVIcons::lastPage, "chevron-last"},
    {QVIcons::layers, "layers"},
    {QVIcons::lightMode, "sun"},
    {QVIcons::lineEast, "arrow-right"},
    {QVIcons::lineNorth, "arrow-up"},
    {QVIcons::lineNorthEast, "arrow-up-right"},
    {QVIcons::lineSouthEast, "arrow-down-right"},
    {QVIcons::list, "table-properties"},
    {QVIcons::listFilter, "funnel"},
    {QVIcons::listFilterActive, "funnel-plus"},
    {QVIcons::lockClose, "lock"},
    {QVIcons::lockOpen, "lock-open"},
    {QVIcons::login, "log-in"},
    {QVIcons::logout, "log-out"},
    {QVIcons::mail, "mail"},
    {QVIcons::menu, "menu"},
    {QVIcons::messages, "messages-square"},
    {QVIcons::metadata, "tag"},
    {QVIcons::minus, "minus"},
    {QVIcons::more, "ellipsis-vertical"},
    {QVIcons::moveCopy, "folder-symlink"},
    {QVIcons::moveOneRight, "move-right"},
    {QVIcons::next, "chevron-right"},
    {QVIcons::notOk, "thumbs-down"},
    {QVIcons::ok, "thumbs-up"},
    {QVIcons::openExternal, "external-link"},
    {QVIcons::overwrite, "replace"},
    {QVIcons::paste, "clipboard-paste"},
    {QVIcons::pause, "pause"},
    {QVIcons::play, "play"},
    {QVIcons::plus, "plus"},
    {QVIcons::previous, "chevron-left"},
    {QVIcons::kravix, "globe"},
    {QVIcons::publish, "rss"},
    {QVIcons::questionAnswer, "shield-question-mark"},
    {QVIcons::queue, "cloud-cog"},
    {QVIcons::radioButtonChecked, "circle-dot"},
    {QVIcons::radioButtonUnchecked, "circle"},
    {QVIcons::redo, "redo-2"},
    {QVIcons::reformat, "refresh-ccw-dot"},
    {QVIcons::refresh, "refresh-ccw"},
    {QVIcons::remove, "square-minus"},
    {QVIcons::rename, "file-pen-line"},
    {QVIcons::restart, "circle-power"},
    {QVIcons::restore, "archive-restore"},
    {QVIcons::save, "save"},
    {QVIcons::search, "search"},
    {QVIcons::send, "send"},
    {QVIcons::server, "server"},
    {QVIcons::serverOffline, "server-off"},
    {QVIcons::services, "server-cog"},
    {QVIcons::settings, "wrench"},
    {QVIcons::shapeBlank, "circle-dot"},
    {QVIcons::shapeCircle, "circle"},
    {QVIcons::shapeContainer, "square-dot"},
    {QVIcons::shapeEllipse, "circle-dashed"},
    {QVIcons::shapeGrid, "ruler"},
    {QVIcons::shapeGroup, "group"},
    {QVIcons::shapeImage, "image"},
    {QVIcons::shapeNone, "dot"},
    {QVIcons::shapePage, "file"},
    {QVIcons::shapePlaceholder, "square-dot"},
    {QVIcons::shapeRectangle, "rectangle-horizontal"},
    {QVIcons::shapeText, "text-select"},
    {QVIcons::shapeTriangle, "triangle"},
    {QVIcons::shoppingBasket, "shopping-basket"},
    {QVIcons::shoppingCart, "shopping-cart"},
    {QVIcons::shoppingCartAdd, "shopping-cart"},
    {QVIcons::skip, "skip-forward"},
    {QVIcons::subscript, "subscript"},
    {QVIcons::superscript, "superscript"},
    {QVIcons::swap, "arrow-left-right"},
    {QVIcons::toggle, "arrow-right-left"},
    {QVIcons::tool, "wrench"},
    {QVIcons::touchUp, "square-mouse-pointer"},
    {QVIcons::transform, "rotate-3d"},
    {QVIcons::trash, "trash-2"},
    {QVIcons::undo, "undo-2"},
    {QVIcons::ungroup, "ungroup"},
    {QVIcons::up, "chevron-up"},
    {QVIcons::updateScripts, "refresh-ccw-dot"},
    {QVIcons::user, "user"},
    {QVIcons::userGroup, "users-round"},
    {QVIcons::userSettings, "wrench"},
    {QVIcons::users, "users"},
};

} // namespace

// Builds the resource path from the name and decodes the file as UTF-8; for example "settings"
// opens ":/pkg_icons/lucide/settings.svg".
QString qvLucideSvgText(const QString& name) {
    QFile file(QStringLiteral(":/pkg_icons/lucide/") + name + QStringLiteral(".svg"));
    // A name that has no shipped file fails to open and gives an empty string, not an error, so an
    // unknown drawing shows up later as an empty document.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

namespace {

// One drawing per table row, read from the resources when first asked for:
// a window that shows one icon reads one file, not all of them.
const QVLucideIconsSvg& outlineAt(size_t row) {
    // Pairs each drawing with its own once flag, so rows fill independently: reading one row never
    // waits on, or reads, any other row.
    struct Slot {
        std::once_flag read;
        QVLucideIconsSvg svg;
    };
    // A function-local static, created on the first call and sized from the table, so row n of
    // kOutlines owns slot n. The slots are never moved or freed, which is why the pointers handed
    // out stay valid.
    static std::array<Slot, std::size(kOutlines)> drawings;
    // at() throws std::out_of_range for a row past the table rather than reading outside the
    // array.
    Slot& slot = drawings.at(row);
    // If several threads ask for the same row at once, call_once runs the read once and the others
    // wait for it to finish. A missing file still marks the row as done: the name is stored, the
    // SVG stays empty, and the read is not tried again.
    std::call_once(slot.read, [&] {
        const QString name = QString::fromLatin1(kOutlines[row].name);
        slot.svg = {name, qvLucideSvgText(name)};
    });
    return slot.svg;
}

} // namespace

// One pair per row, in table order. Rows that share a drawing name still get separate slots;
// "clear" and "close" both map to "x", so that file is read twice, once for each row.
std::vector<std::pair<QVIcons, const QVLucideIconsSvg*>> qvLucideOutlineTable() {
    std::vector<std::pair<QVIcons, const QVLucideIconsSvg*>> rows;
    rows.reserve(std::size(kOutlines));
    // Calling outlineAt for every row forces every drawing to be read here, unlike
    // qvLucideOutline, which reads only the one it is asked for.
    for (size_t row = 0; row < std::size(kOutlines); ++row) rows.push_back({kOutlines[row].icon, &outlineAt(row)});
    return rows;
}

const QVLucideIconsSvg* qvLucideOutline(QVIcons icon) {
    // A lambda that is called at once and stored in a static, so the icon-to-row index is built
    // once, on the first lookup. Entries for icons with no row stay at -1.
    static const auto rowOf = [] {
        std::array<int, kQVIconsCount> index;
        index.fill(-1);
        // Indexes by the enum's integer value. QVIcons::add is value 2 (after compose 0 and abc 1)
        // and is row 1 of the table, so index[2] becomes 1. If an icon were listed twice, the
        // later row would win.
        for (size_t row = 0; row < std::size(kOutlines); ++row)
            index.at(static_cast<size_t>(kOutlines[row].icon)) = static_cast<int>(row);
        return index;
    }();
    // abc has no row, so its slot is -1 and the function returns null. at() throws for any value
    // at or past kQVIconsCount.
    const int row = rowOf.at(static_cast<size_t>(icon));
    return row < 0 ? nullptr : &outlineAt(static_cast<size_t>(row));
}
