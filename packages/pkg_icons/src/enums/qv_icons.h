/*
 * Declares the closed set of icons the shell and kit can draw, and lookups between a value, its
 * bare name and its "QVIcons."-prefixed text. The enumerators carry implicit values that count up
 * from 0 in declaration order. Other code sizes arrays by kQVIconsCount and indexes them with
 * static_cast<size_t>(icon), so the order and the count are part of the contract. Adding, removing
 * or reordering an enumerator shifts the index of every later one, and the count must change with
 * it.
 */
#pragma once
// Every icon of the shell and the kit, in declaration order (compose first).

#include <QString>

#include <array>
#include <optional>

// C++ keywords take a trailing underscore (export_); the text forms keep the bare name.
enum class QVIcons {
    // Six names per line, which makes any value easy to find: the first name on the nth line is 6
    // × (n − 1). application starts the fourth line, so it is 18.
    compose, abc, add, anchorCenterBottom, anchorCenterCenter, anchorCenterTop,
    anchorHCenter, anchorHLeft, anchorHRight, anchorLeftBottom, anchorLeftCenter, anchorLeftTop,
    anchorRightBottom, anchorRightCenter, anchorRightTop, anchorVBottom, anchorVCenter, anchorVTop,
    application, applications, arrangeAllDown, arrangeAllUp, arrangeBottom, arrangeDownward,
    arrangeTop, arrangeUpward, arrowLeft, arrowRight, aspectRatio, bleed,
    blocked, bugReport, campaign, chart, chat, chatMessage,
    check, checkboxChecked, checkboxUnchecked, chevronsLeft, chevronsRight, children,
    clear, close, clock, cloudUpload, collapseAll, confirm,
    book, bookmark, contract, circle, copy, create,
    cropmarksOff, cropmarksOn, customer, darkMode, dashboard, dataArray,
    dataObject, decrement, devices, diskFull, distribution, distributionBlack,
    distributionBlackColumns, distributionBlackRows, distributionColumns, distributionRows, dna, down,
    dropDown, duplicate, edit, error, expand, expandAll,
    export_, eyeOff, eyeOn, facingHeadToFoot, facingHeadToHead, facingSideBySide,
    facingWideHeadToFoot, facingWideHeadToHead, facingWideSideBySide, fastForward, fastRewind, fieldSelect,
    file, fileContent, fileDownload, filePdf, fileSystem, fileUpload,
    firstPage, flowdirectionHorizontal, flowdirectionVertical, flowstartBottomLeft, flowstartBottomRight, flowstartGridBottomLeft,
    flowstartGridBottomRight, flowstartGridTopLeft, flowstartGridTopRight, flowstartTopLeft, flowstartTopRight, focus,
    folder, folderCheck, folderDownload, folderLock, folderPen, folderSync,
    formatAlignCenter, formatAlignJustify, formatAlignLeft, formatAlignRight, formatBold, formatColorBackground,
    formatColorForeground, formatItalic, formatOverline, formatStrikethrough, formatUnderline, fullscreen,
    gear, harddisk, help, history, hourglass, image,
    imageFailed, imagebank, import, importExport, impositionBottom, impositionCenter,
    impositionCenterBottom, impositionCenterCenter, impositionCenterTop, impositionLeft, impositionLeftBottom, impositionLeftCenter,
    impositionLeftTop, impositionRight, impositionRightBottom, impositionRightCenter, impositionRightTop, impositionTop,
    increment, info, interspace, interspaceHorizontal, interspaceVertical, key,
    keyComma, keyEnter, keySpace, knowledgeBase, lastPage, layers,
    lightMode, lineEast, lineNorth, lineNorthEast, lineSouthEast, list,
    listFilter, listFilterActive, locationBigLeftRight, locationBigTopBottom, locationLeftRight, locationLightLeftRight,
    locationLightNone, locationLightTopBottom, locationNone, locationTopBottom, lockClose, lockOpen,
    login, logout, mail, menu, messages, metadata,
    minus, more, moveCopy, moveOneRight, next, notOk,
    offsetLeft, offsetTop, ok, onetwothree, openExternal, orientateEast,
    orientateNorth, orientateSouth, orientateWest, overline, overwrite, pageboxes,
    pageboxesNo, palette, paste, pause, play, plus,
    positionLandscape, positionPortrait, previous, kravix, publish, questionAnswer,
    queue, radioButtonChecked, radioButtonUnchecked, redo, reformat, refresh,
    remove, rename, restart, restore, rotateLeft, rotateRight,
    save, savePdf, scanner, search, send, server,
    serverOffline, services, settings, shapeBlank, shapeCircle, shapeContainer,
    shapeEllipse, shapeGrid, shapeGroup, shapeImage, shapeLine, shapeNone,
    shapePage, shapePlaceholder, shapeRectangle, shapeText, shapeTriangle, shoppingBasket,
    shoppingCart, shoppingCartAdd, skip, straighten, subscript, superscript,
    swap, toggle, tool, touchUp, transform, trash,
    typeDoubleSided, typeSingleSided, undo, ungroup, up, updateScripts,
    user, userGroup, userSettings, users, validate, valueAdd,
    valueAddDiap, valueSubtract, valueSubtractDiap, yesDiap, noDiap, verticalAlignBottom,
    verticalAlignCenter, verticalAlignTop, vertx, viewList, viewPreview, viewTable,
    viewTile, viewUnhandled, warning, warningDiap, webServer, zoomIn,
    zoomOut, zoomToggle,
};

// Equals the number of enumerators above: 49 full lines of six give 294, so zoomOut is 294,
// zoomToggle is 295, and the count is 296. allQVIcons returns an array of this size. Tables keyed
// by icon value throw from at() for any value at or beyond it.
inline constexpr int kQVIconsCount = 296;

// All values in declaration order.
const std::array<QVIcons, kQVIconsCount>& allQVIcons();
// "gear"
QString qvIconName(QVIcons icon);
// "QVIcons.gear"
QString toString(QVIcons icon);
// The value of a bare name ("gear"), or nullopt.
std::optional<QVIcons> qvIconFromName(const QString& name);
