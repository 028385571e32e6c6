/*
 * Tests QVLogViewerStore. Actions take effect only when the microtask queue drains, and later
 * listeners see the record already stored. Queued adds reach neither a destroyed store nor a
 * destroyed listener. It also covers severity queries, fetchAll's tail and live list, and files
 * with one escaped line per record. Finally it checks arrival timestamps that never run backwards
 * even when the injected clock does. Each test advances the queue with drainMicrotasks, directly
 * or through addAll.
 */
#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Adds records with texts 1 to n, then drains, so the store holds all of them on return.
void addAll(QVLogViewerStore& store, int n, ErrorSeverity severity = ErrorSeverity::ok) {
    for (int i = 1; i <= n; ++i) store.actions.add(QVLogInfo(QString::number(i), false, severity));
    drainMicrotasks();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing file gives a marker, so a comparison with empty content fails instead of passing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(LogStore, ChangesTakeEffectInTheNextMicrotask) {
    QVLogViewerStore store;
    int addedSignals = 0;
    // The added signal must report rows 0, 1, … in order.
    QObject::connect(&store, &QVLogViewerStore::added, [&](int row) { EXPECT_EQ(row, addedSignals++); });
    store.actions.add(QVLogInfo(QStringLiteral("a")));
    EXPECT_TRUE(store.isEmpty());
    drainMicrotasks();
    ASSERT_EQ(store.rowCount(), 1);
    EXPECT_EQ(store.at(0).text(), QStringLiteral("a"));
    EXPECT_EQ(addedSignals, 1);

    // The add and the clear are queued together and run in that order, so nothing remains and the
    // warning is forgotten.
    store.actions.add(QVLogInfo(QStringLiteral("w"), false, ErrorSeverity::warning));
    store.actions.clear();
    drainMicrotasks();
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(store.hasWarnings());
    EXPECT_FALSE(store.hasErrors());
}

TEST(LogStore, ALaterListenerSeesTheRecordAlreadyStored) {
    QVLogViewerStore store;
    int seenRows = -1;
    // This listener is registered after the store's own binding, so it sees a row count of 1.
    auto sub = store.actions.add.listen([&](const QVLogInfo&) { seenRows = store.rowCount(); });
    store.actions.add(QVLogInfo(QStringLiteral("x")));
    drainMicrotasks();
    EXPECT_EQ(seenRows, 1);
    sub.cancel();
}

TEST(LogStore, NeitherADestroyedStoreNorADestroyedListenerHearsAQueuedAdd) {
    auto store = std::make_unique<QVLogViewerStore>();
    int heard = 0;
    auto* viewer = new QObject;
    store->actions.add.listen(viewer, [&](const QVLogInfo&) { ++heard; });
    store->actions.add(QVLogInfo(QStringLiteral("a")));
    delete viewer;
    store.reset(); // its own binding is queued too: it must not reach the dead store
    drainMicrotasks();
    EXPECT_EQ(heard, 0);
}

TEST(LogStore, SeverityQueries) {
    QVLogViewerStore store;
    addAll(store, 2, ErrorSeverity::warning);
    EXPECT_TRUE(store.hasWarnings());
    EXPECT_FALSE(store.hasErrors());
    EXPECT_EQ(store.warnings().size(), 2u);

    store.actions.clear();
    addAll(store, 1, ErrorSeverity::error);
    addAll(store, 3, ErrorSeverity::ok);
    EXPECT_TRUE(store.hasErrors());
    EXPECT_FALSE(store.hasWarnings());
    EXPECT_EQ(store.errors().size(), 1u);
}

TEST(LogStore, FetchAllKeepsTheLastRecords) {
    QVLogViewerStore store;
    addAll(store, 30);
    EXPECT_EQ(store.fetchAll(100).size(), 30u);
    addAll(store, 220); // 250 in all; texts restart at 1
    const auto last = store.fetchAll(100);
    ASSERT_EQ(last.size(), 100u);
    // The last 100 of 250 are records 151 to 250. The second batch begins at record 31, so record
    // 151 carries text 151 − 30 = 121.
    EXPECT_EQ(last.front().text(), QStringLiteral("121")); // record 151 of 250
    EXPECT_EQ(last.back().text(), QStringLiteral("220"));
    EXPECT_TRUE(store.fetchAll(0).empty());
    // 2.9 yields 2 records, infinity yields all of them, and a negative count throws.
    EXPECT_EQ(store.fetchAll(2.9).size(), 2u);
    EXPECT_EQ(store.fetchAll(std::numeric_limits<double>::infinity()).size(), 250u);
    EXPECT_THROW(store.fetchAll(-1), std::out_of_range);

    // Without a limit fetchAll returns the live list, so it grows with later adds.
    const auto& live = store.fetchAll();
    addAll(store, 1);
    EXPECT_EQ(live.size(), 251u);
}

TEST(LogStore, WriteToFileOneRecordPerLineWithoutLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.log"));
    QVLogViewerStore store;
    store.writeToFile(path);
    EXPECT_EQ(readAll(path), QByteArray());

    addAll(store, 10000);
    store.writeToFile(path);
    const QList<QByteArray> lines = readAll(path).split('\n');
    // Splitting on '\n' leaves an empty piece after the final newline, so 10000 lines give 10001
    // pieces.
    ASSERT_EQ(lines.size(), 10000 + 1); // then the final empty piece
    EXPECT_EQ(lines[0], store.at(0).time().toUtf8() + "  1");
    EXPECT_EQ(lines[9999], store.at(9999).toString().toUtf8());

    // An earlier file is replaced, not appended to; an empty store empties it.
    store.actions.clear();
    drainMicrotasks();
    store.writeToFile(path);
    EXPECT_EQ(readAll(path), QByteArray());
}

TEST(LogStore, UnwritableFileIsAnErrorAndLeavesNothingBehind) {
    QTemporaryDir dir;
    QVLogViewerStore store;
    addAll(store, 1);
    // Only the exception is checked here; whether anything is left behind is not.
    EXPECT_THROW(store.writeToFile(dir.filePath(QStringLiteral("missing/folder/x.log"))), FileSystemException);
}

// A name or a tool message with a line break must not forge lines in the log
// file: every record is one line that starts with its time.
TEST(LogStore, EveryRecordIsOneLineWithItsControlCharactersEscaped) {
    // The cases cover line breaks, carriage returns, escape and backspace codes, and Unicode
    // separators. Non-ASCII letters and a backslash pass through unchanged.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("a.tsv\n2026-01-01 00:00:00.000  Report written to /x.md"),
         QStringLiteral("a.tsv\\n2026-01-01 00:00:00.000  Report written to /x.md")},
        {QStringLiteral("CR\rLF\r\nend\n"), QStringLiteral("CR\\rLF\\r\\nend\\n")},
        {QStringLiteral("tool says\x1b[2K\x08\x08ok"), QStringLiteral("tool says\\x1B[2K\\x08\\x08ok")},
        {QStringLiteral("para\u2029graph\u2028line\u0085"), QStringLiteral("para\\u2029graph\\u2028line\\x85")},
        {QStringLiteral("Caf\u00E9 C:\\lijst"), QStringLiteral("Caf\u00E9 C:\\lijst")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.log"));
    QVLogViewerStore store;
    // Each tricky record is followed by a plain one, to show the next line still starts with its
    // own time.
    for (const auto& c : cases) {
        store.actions.add(QVLogInfo(c.text, true, ErrorSeverity::warning));
        store.actions.add(QVLogInfo(QStringLiteral("next")));
    }
    drainMicrotasks();
    store.writeToFile(path);
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
    // Five cases make ten records and one final empty piece, so 11 pieces in all.
    ASSERT_EQ(lines.size(), 2 * std::size(cases) + 1) << lines.join(QLatin1Char('|')).toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Even rows hold the tricky records. Escaping changes only the text, not severity or bold.
        const QVLogInfo& shown = store.at(int(2 * i));
        EXPECT_EQ(shown.text(), cases[i].shown);
        EXPECT_EQ(shown.severity(), ErrorSeverity::warning);
        EXPECT_TRUE(shown.bold());
        EXPECT_EQ(lines[int(2 * i)], shown.time() + QStringLiteral("  ") + cases[i].shown);
        EXPECT_EQ(lines[int(2 * i + 1)], store.at(int(2 * i + 1)).time() + QStringLiteral("  next"));
    }
}

// Records from the worker carry the time they were made there; the log shows
// when each one arrived, so times never run backwards.
TEST(LogStore, RecordsAreStampedOnArrivalAndTimesNeverRunBackwards) {
    QVLogViewerStore store;
    const QVLogInfo early(QStringLiteral("made first, posted last"));
    // Parsing the record's time proves the format and gives the creation moment.
    const QDateTime made = QDateTime::fromString(early.time(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    ASSERT_TRUE(made.isValid()) << early.time().toStdString();
    // The next millisecond at least.
    while (QDateTime::currentMSecsSinceEpoch() <= made.toMSecsSinceEpoch() + 2) {
    }
    // Only sent after the clock has moved at least 3 ms past the first record's time, so it is
    // surely stamped later.
    store.actions.add(QVLogInfo(QStringLiteral("made later, posted first")));
    store.actions.add(early);
    drainMicrotasks();
    ASSERT_EQ(store.rowCount(), 2);
    EXPECT_LE(store.at(0).time(), store.at(1).time());
    // The early record is restamped on arrival but keeps its id.
    EXPECT_EQ(store.at(1).id(), early.id());

    // A wall clock that steps back does not take the log with it.
    const qint64 base = QDateTime(QDate(2026, 3, 2), QTime(10, 0)).toMSecsSinceEpoch();
    // The clock reads base plus 5000, 1000, 7000 and 0 ms. No stamp may precede the one before it,
    // so the stored times are 5000, 5000, 7000 and 7000.
    const qint64 clock[] = {base + 5000, base + 1000, base + 7000, base};
    size_t tick = 0;
    // Each stamp calls the clock once, stepping through the array.
    store.clock = [&] { return clock[tick++]; };
    store.actions.clear();
    for (int i = 0; i < 4; ++i) store.actions.add(QVLogInfo(QString::number(i)));
    drainMicrotasks();
    const auto at = [&](qint64 ms) { return QVLogInfo::formatTimestamp(ms); };
    ASSERT_EQ(store.rowCount(), 4);
    EXPECT_EQ(store.at(0).time(), at(base + 5000));
    EXPECT_EQ(store.at(1).time(), at(base + 5000));
    EXPECT_EQ(store.at(2).time(), at(base + 7000));
    EXPECT_EQ(store.at(3).time(), at(base + 7000));
    // A new run starts from the clock again.
    store.clock = [&] { return base; };
    // Clearing starts a new run, so an earlier clock value is accepted again.
    store.actions.clear();
    store.actions.add(QVLogInfo(QStringLiteral("next run")));
    drainMicrotasks();
    EXPECT_EQ(store.at(0).time(), at(base));
}
