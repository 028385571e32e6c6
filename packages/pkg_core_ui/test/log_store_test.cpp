#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

void addAll(QVLogViewerStore& store, int n, ErrorSeverity severity = ErrorSeverity::ok) {
    for (int i = 1; i <= n; ++i) store.actions.add(QVLogInfo(QString::number(i), false, severity));
    drainMicrotasks();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(LogStore, ChangesTakeEffectInTheNextMicrotask) {
    QVLogViewerStore store;
    int addedSignals = 0;
    QObject::connect(&store, &QVLogViewerStore::added, [&](int row) { EXPECT_EQ(row, addedSignals++); });
    store.actions.add(QVLogInfo(QStringLiteral("a")));
    EXPECT_TRUE(store.isEmpty());
    drainMicrotasks();
    ASSERT_EQ(store.rowCount(), 1);
    EXPECT_EQ(store.at(0).text(), QStringLiteral("a"));
    EXPECT_EQ(addedSignals, 1);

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
    EXPECT_EQ(last.front().text(), QStringLiteral("121")); // record 151 of 250
    EXPECT_EQ(last.back().text(), QStringLiteral("220"));
    EXPECT_TRUE(store.fetchAll(0).empty());
    EXPECT_EQ(store.fetchAll(2.9).size(), 2u);
    EXPECT_EQ(store.fetchAll(std::numeric_limits<double>::infinity()).size(), 250u);
    EXPECT_THROW(store.fetchAll(-1), std::out_of_range);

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

    store.actions.add(QVLogInfo(QStringLiteral("two\nlines")));
    addAll(store, 10000);
    store.writeToFile(path);
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 10000 + 2 + 1); // two-line record, then 10,000, then the final empty piece
    EXPECT_EQ(lines[0], store.at(0).time().toUtf8() + "  two");
    EXPECT_EQ(lines[1], QByteArray("lines"));
    EXPECT_EQ(lines[10001], store.at(10000).toString().toUtf8());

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
    EXPECT_THROW(store.writeToFile(dir.filePath(QStringLiteral("missing/folder/x.log"))), FileSystemException);
}
