#include "mirvo_pelk_counter/src/process/mirvo_pelk_counter_worker.h"

#include "mirvo_pelk_counter/src/process/filename_utils.h"
#include "mirvo_pelk_counter/src/process/parallel_pdf_counter.h"
#include "mirvo_pelk_counter/src/process/production_folder_scan.h"
#include "mirvo_pelk_counter/src/process/report_writer.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/checked_math.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/extensions/send_port_extension.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kSteps = 4;

QString number(std::int64_t n) { return QString::number(qint64(n)); }

thread_local std::function<void(const QString&)> beforeListRead;
thread_local std::function<void(const QString&)> whileScanning;

// Files open at once for the tool, a few below the usual limit of 1024.
constexpr qsizetype kOpenPdfs = 256;

// The name of the link by which the tool opens the file at path: the file's
// own name, each byte that is not UTF-8 as "_". Never longer than that name
// (its escaped form may be past the longest name allowed), and the words the
// count reads in it (format, copies, sides) stay as they are.
QString linkName(const QByteArray& path) {
    return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)).replace(QChar::ReplacementCharacter, QLatin1Char('_'));
}

} // namespace

void detail::setBeforeListRead(std::function<void(const QString& file)> hook) { beforeListRead = std::move(hook); }
void detail::setWhileScanning(std::function<void(const QString& folder)> hook) { whileScanning = std::move(hook); }

MirvoPelkCounterWorker::MirvoPelkCounterWorker(std::shared_ptr<const MirvoPelkCounterWorkerParameters> parameters)
    : m_parameters(std::move(parameters)) {}

void MirvoPelkCounterWorker::run() {
    const SendPort& port = m_parameters->sendPort;
    const bool dutch = m_parameters->text && m_parameters->text->isDutch();
    m_aborted = false;

    // Closed when it goes out of scope, however the run ends.
    ReceivePort abortChannel;
    abortChannel.listen([this, &port, dutch](const WorkerMessage& message) {
        if (!message.get<AbortEvent>()) return;
        SendPortExtension::sendError(port, dutch ? QStringLiteral("Stop verwerking") : QStringLiteral("Abort processing"));
        m_aborted = true;
    });
    port.send(RegisterEvent{abortChannel.sendPort()});

    m_tsvFiles = inputFiles(m_parameters->tsvFiles);
    m_impoFiles = inputFiles(m_parameters->impoFiles);
    m_offsetFiles = inputFiles(m_parameters->offsetFiles);
    std::vector<ScanNote> notes;
    // Scanned now, not when the folder was picked: lists added since count too.
    if (!m_parameters->productionFolder.isEmpty()) {
        ProductionFolderInputs found = scanProductionFolder(m_parameters->productionFolder, [this] {
            if (whileScanning) whileScanning(m_parameters->productionFolder);
            return keepGoing();
        });
        // Cut short: what it found is not all there is.
        if (m_aborted) return;
        m_tsvFiles = std::move(found.tsvFiles);
        m_impoFiles = std::move(found.impoFiles);
        m_offsetFiles = std::move(found.offsetFiles);
        notes = std::move(found.notes);
    }

    port.send(QStringLiteral("Worker started \u2014 TSV: %1, impo: %2, offset: %3")
                  .arg(m_tsvFiles.size())
                  .arg(m_impoFiles.size())
                  .arg(m_offsetFiles.size()));
    for (const ScanNote& note : notes) SendPortExtension::sendWarning(port, note.text);

    if (m_aborted) return;
    SendPortExtension::sendBreadCrumb(port, QStringLiteral("Step 1: parsing TSV files"));
    SendPortExtension::sendProgress(port, 1, kSteps);
    countTsvFiles();

    if (m_aborted) return;
    SendPortExtension::sendBreadCrumb(port, QStringLiteral("Step 2: counting impo PDF pages"));
    SendPortExtension::sendProgress(port, 2, kSteps);
    m_impoSheets = countSheets(m_impoFiles, QStringLiteral("impo"), true);

    if (m_aborted) return;
    SendPortExtension::sendBreadCrumb(port, QStringLiteral("Step 3: counting offset PDF pages"));
    SendPortExtension::sendProgress(port, 3, kSteps);
    m_offsetSheets = countSheets(m_offsetFiles, QStringLiteral("offset"), false);

    if (m_aborted) return;
    SendPortExtension::sendBreadCrumb(port, QStringLiteral("Step 4: writing report"));
    SendPortExtension::sendProgress(port, 4, kSteps);
    writeTheReport();
}

bool MirvoPelkCounterWorker::keepGoing() {
    // The job takes its abort requests here.
    BackgroundWorker::waitPoint();
    return !m_aborted;
}

void MirvoPelkCounterWorker::countTsvFiles() {
    const SendPort& port = m_parameters->sendPort;
    const auto keepReading = [this] { return keepGoing(); };
    for (const InputFile& input : m_tsvFiles) {
        const QString& file = input.shown;
        const QString name = FileExtension::getName(file);
        const QString key = printFormatOf(name);
        if (beforeListRead) beforeListRead(file);
        QStringList warnings;
        TsvTotals totals;
        try {
            totals = parseTsvAt(input, &warnings, keepReading);
        } catch (const FileGoneException& e) {
            // Gone or swapped after the scan: named as the scan names it, and not read.
            if (!keepGoing()) return;
            notCounted(e);
            continue;
        }
        // The job waits while a list is read: abort requests arrive here.
        if (!keepGoing()) return;
        TsvTotals& sum = m_tsvTotals[key];
        const std::string what = "TSV total of format " + key.toStdString();
        sum.campagne = CheckedMath::add(sum.campagne, totals.campagne, what + " (campagne)");
        sum.folder = CheckedMath::add(sum.folder, totals.folder, what + " (folder)");
        // A plain text is split into records at its line breaks: a name must not add any.
        port.send(QStringLiteral("  TSV %1  \u2192  size=%2  type=%3  campagne=%4  folder=%5")
                      .arg(StringExtension::escapeControlCharacters(name), key, typeNameOf(key),
                           number(totals.campagne), number(totals.folder)));
        for (const QString& warning : warnings) SendPortExtension::sendWarning(port, QStringLiteral("  ") + warning);
    }
}

SheetCounts MirvoPelkCounterWorker::countSheets(const QList<InputFile>& files, const QString& kind,
                                                bool withTypeName) {
    const SendPort& port = m_parameters->sendPort;
    PdfCountControl control;
    control.timeLimit = m_parameters->pdfTimeLimit;
    // The job waits while the tool runs: an abort request ends the runs.
    control.keepGoing = [this] { return keepGoing(); };
    // The tool is handed a link of our own, named as the file is, to the
    // descriptor opened by the scan's route: any depth, any name. A few
    // hundred files at a time keep the open descriptors bounded.
    const QByteArray descriptors = QByteArrayLiteral("/proc/") + QByteArray::number(qint64(::getpid())) + "/fd/";
    std::optional<QTemporaryDir> links;
    PdfPageCount counted;
    // Every file's format has its row, in list order, also when the file is
    // gone by its turn and counts nothing.
    for (const InputFile& input : files) counted.sheets[printFormatOf(linkName(input.path))];
    QHash<QString, QString> shownOf;
    qsizetype next = 0;
    do {
        std::vector<FileDescriptor::Descriptor> opened;
        QStringList openable;
        for (; next < files.size() && openable.size() < kOpenPdfs; ++next) {
            const InputFile& input = files[next];
            try {
                opened.push_back(openInputFile(input));
            } catch (const FileGoneException& e) {
                notCounted(e);
                continue;
            } catch (const FileSystemException&) {
                // Not allowed or failing: the tool tries it and says why it counts 0.
                openable << input.shown;
                continue;
            }
            if (!links) links.emplace(QDir::tempPath() + QStringLiteral("/mirvo-pdf-XXXXXX"));
            const QString link =
                links->filePath(QString::number(next) + QLatin1Char('/') + linkName(input.path));
            const QByteArray target = descriptors + QByteArray::number(opened.back().get());
            const bool made = links->isValid() && QDir().mkpath(QFileInfo(link).absolutePath()) &&
                              ::symlink(target.constData(), QFile::encodeName(link).constData()) == 0;
            // Without a link the tool is handed the shown name and says it cannot open it.
            openable << (made ? link : input.shown);
            if (made) shownOf.insert(link, input.shown);
        }
        const PdfPageCount part = countPdfPagesInParallel(openable, defaultPdfCountThreads(), control);
        // Also a request sent while the last runs ended.
        if (!control.keepGoing()) return {};
        for (const auto& [format, sheets] : part.sheets) addSheets(counted.sheets, format, sheets);
        counted.unreadable += part.unreadable;
    } while (next < files.size());
    for (const auto& [key, sheets] : counted.sheets) {
        QString line = QStringLiteral("  %1 size=%2").arg(kind, key);
        if (withTypeName) line += QStringLiteral("  type=") + typeNameOf(key);
        line += QStringLiteral("  pages=") + number(sheets);
        port.send(line);
    }
    // A file the tool could not read counts 0: say so rather than undercount silently.
    for (const UnreadablePdf& pdf : counted.unreadable) {
        // The tool's message may span lines; the record stays one line of the log file.
        QString reason = pdf.reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral("; "));
        const QString file = shownOf.value(pdf.file, pdf.file);
        if (file != pdf.file && !pdf.file.isEmpty()) reason.replace(pdf.file, file);
        SendPortExtension::sendWarning(
            port, QStringLiteral("  %1 PDF not readable, counted as 0 pages: %2 (%3)").arg(kind, file, reason));
    }
    return counted.sheets;
}

void MirvoPelkCounterWorker::notCounted(const FileGoneException& e) {
    SendPortExtension::sendWarning(m_parameters->sendPort,
                                   notCountedNote(e.reason(), StringExtension::escapeControlCharacters(e.path())));
}

void MirvoPelkCounterWorker::writeTheReport() {
    writeReport(m_impoSheets, m_offsetSheets, m_parameters->file, m_tsvTotals);
    // The job waits while the report is written.
    BackgroundWorker::waitPoint();
    SendPortExtension::sendOk(m_parameters->sendPort, QStringLiteral("Report written to ") + m_parameters->file);
}
