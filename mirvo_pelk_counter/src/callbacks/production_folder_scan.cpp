/*
 * Finds a production folder's inputs: a report path named after the folder, plus lists of TSV,
 * offset PDF and impo PDF files beneath it. Files are gathered as relative paths and sorted with
 * productionPathLess, so the order does not depend on the order the file system lists them in.
 * They are then classified by extension and by words in their path.
 */
#include "mirvo_pelk_counter/src/callbacks/production_folder_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

// Case-insensitive order first, so "a.tsv" sorts before "B.tsv". Exact comparison breaks ties, so
// "A.tsv" and "a.tsv" still get a fixed order.
bool productionPathLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return a < b;
}

ProductionFolderInputs scanProductionFolder(const QString& folder) {
    ProductionFolderInputs inputs;
    const QFileInfo info(folder);
    // A missing path or a plain file returns all-empty inputs, so file stays empty.
    if (!info.isDir()) return inputs;
    const QDir root(info.absoluteFilePath());
    const QString name = QFileInfo(root.absolutePath()).fileName();
    // The file-system root has no name to give the report.
    if (name.isEmpty()) return inputs;
    // For example, the folder /jobs/run7 gives /jobs/run7/run7.md.
    inputs.file = root.filePath(name + QStringLiteral(".md"));

    // Without QDir::Hidden neither hidden files nor hidden folders are listed,
    // so the iterator never descends into them.
    QStringList relative;
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) relative << root.relativeFilePath(it.next());
    std::sort(relative.begin(), relative.end(), productionPathLess);

    for (const QString& path : relative) {
        const QString absolute = root.filePath(path);
        if (path.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive)) {
            inputs.tsvFiles << absolute;
        } else if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            // Offset is tested before impo, so a path holding both words lands only in
            // offsetFiles; a subfolder's name counts as well.
            if (path.contains(QLatin1String("offset"), Qt::CaseInsensitive)) {
                inputs.offsetFiles << absolute;
            } else if (path.contains(QLatin1String("impo"), Qt::CaseInsensitive)) {
                inputs.impoFiles << absolute;
            }
        }
    }
    return inputs;
}
