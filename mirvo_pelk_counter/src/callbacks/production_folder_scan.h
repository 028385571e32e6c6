#pragma once
// What a production folder holds for the counting job. The user picks one
// folder; its TSV lists and impo and offset PDFs are found by name, and the
// report is written into it, named after it.

#include <QString>
#include <QStringList>

struct ProductionFolderInputs {
    // "<folder>/<folder name>.md"; empty when the folder does not exist.
    QString file;
    QStringList tsvFiles;
    QStringList impoFiles;
    QStringList offsetFiles;

    friend bool operator==(const ProductionFolderInputs&, const ProductionFolderInputs&) = default;
};

// Scans the folder and its subfolders, skipping hidden files and folders and
// not following links to folders. Files are taken in the order of their path
// relative to the folder (case-insensitive, then exact), so runs repeat:
// "*.tsv" (any case) are TSV lists; "*.pdf" whose relative path holds
// "offset" (any case) are offset PDFs, other "*.pdf" whose relative path holds
// "impo" (any case) are impo PDFs; all else is ignored. Paths are absolute.
ProductionFolderInputs scanProductionFolder(const QString& folder);

// The sort order of relative paths used by the scan.
bool productionPathLess(const QString& a, const QString& b);
