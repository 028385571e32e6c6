#pragma once
// What a production folder holds for the counting job. The user picks one
// folder; the report is written into it, named after it. Its TSV lists and
// impo and offset PDFs are found by name when the job starts, so a run counts
// what is there at that moment.

#include "mirvo_pelk_counter/src/process/input_file.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// A warning for the job's log: a file or folder the scan left out, with the
// reason, or a second name of a file counted once.
struct ScanNote {
    QString text;

    friend bool operator==(const ScanNote&, const ScanNote&) = default;
};

struct ProductionFolderInputs {
    // productionReportFile of the folder.
    QString file;
    QList<InputFile> tsvFiles;
    QList<InputFile> impoFiles;
    QList<InputFile> offsetFiles;
    // In the order of the paths they name.
    std::vector<ScanNote> notes;

    friend bool operator==(const ProductionFolderInputs&, const ProductionFolderInputs&) = default;
};

// "<folder>/<folder name>.md"; empty when the folder does not exist or is the
// file-system root.
QString productionReportFile(const QString& folder);

// Scans the folder and its subfolders, skipping hidden files and folders.
// Files are taken in the order of their path relative to the folder
// (case-insensitive, then exact), so runs repeat: "*.tsv" (any case) are TSV
// lists; "*.pdf" whose relative path holds "offset" (any case) are offset
// PDFs, other "*.pdf" whose relative path holds "impo" (any case) are impo
// PDFs; all else is ignored. Paths are absolute. The folder itself is followed
// when it is a link; below it, folders are opened one by one by the route
// each file is later read by, without following a link.
// Only regular files are taken: a link counts when it ends at a regular file.
// A list reached by several names counts once, and so does a PDF whose names
// say the same print order (kind, format, copies, sides): the name that is
// not a link first, else the first in order; each other name gets a warning
// note. PDF names that say different orders count each. Names that are not UTF-8 are taken
// too (sorted by their shown text). Everything that might hold lists but
// cannot be taken (a link to a folder, a pipe or device by a list's name, a
// folder that cannot be read) gets a warning note.
// keepGoing, when given, is asked before each folder and every 256 entries;
// false ends the scan at once with nothing found.
// Throws FileSystemException when the folder itself cannot be read.
ProductionFolderInputs scanProductionFolder(const QString& folder, const std::function<bool()>& keepGoing = {});

// The sort order of relative paths used by the scan.
bool productionPathLess(const QString& a, const QString& b);

// A path of raw bytes as text: valid UTF-8 as it is (control characters
// escaped as in the log), every other byte as "\xNN".
QString escapedPath(const QByteArray& path);
