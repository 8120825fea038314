/*
 * Moves a list model from one set of rows to another and checks both the rows it ends with and the
 * operations it used to get there. Short strings such as "c* a b d" are turned into records, and
 * the model is read back into the same notation, so the expected result is the input itself. Some
 * cases go through setRows(); others build a RowPlan from the current rows and hand it to apply()
 * with the revision it was made for. The signal spies are created after the first load, so they
 * count only what a later change does.
 */
#include "VideoListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// A new list reaches the views row by row: rows are matched by path, never reset, so a view
// keeps the delegates (and the scroll position) of the rows that stay.
class TestVideoListModel : public QObject {
    Q_OBJECT

    // "a" is the row of path "a"; "a*" the same path with another watch time.
    static QList<HistoryRecord> rows(const QString& layout) {
        QList<HistoryRecord> list;
        for (const QString& item : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The star is cut off before the path is stored: "c*" gives path "c", title "C" and
            // watch_time 30, while "c" gives the same path and title with watch_time 0. The two
            // therefore stand for one row whose data changed, not for two rows.
            const bool changed = item.endsWith(QLatin1Char('*'));
            const QString path = changed ? item.chopped(1) : item;
            list.append(HistoryRecord{{QStringLiteral("title"), path.toUpper()},
                                      {QStringLiteral("path"), path},
                                      {QStringLiteral("watch_time"), changed ? 30 : 0}});
        }
        return list;
    }

    // The reverse of rows(): a watch_time other than zero puts the star back, so the result
    // compares directly with the split layout string. The title is not compared.
    static QStringList shown(const VideoListModel& model) {
        QStringList items;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QVariantMap row = model.get(i);
            items.append(row.value(QStringLiteral("path")).toString() +
                         (row.value(QStringLiteral("watch_time")).toInt() ? "*" : ""));
        }
        return items;
    }

private slots:
    void appliesRowByRow_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("kept"); // rows whose persistent index must follow them
        QTest::addColumn<int>("changedRows");

        // An empty layout gives no records, because the split skips empty parts; the model starts
        // empty and there is no index to follow.
        QTest::newRow("first load") << ""
                                    << "a b c" << QStringList() << 0;
        QTest::newRow("import on top") << "a b c"
                                       << "n a b c" << QStringList{"a", "c"} << 0;
        QTest::newRow("delete in the middle") << "a b c d"
                                              << "a c d" << QStringList{"a", "d"} << 0;
        QTest::newRow("delete the last") << "a b c"
                                         << "a b" << QStringList{"a", "b"} << 0;
        // "c" goes from row 2 to row 0 and its watch_time from 0 to 30: its index must survive the
        // move, and one dataChanged must report the new time.
        QTest::newRow("watched moves to top") << "a b c d"
                                              << "c* a b d" << QStringList{"a", "c", "d"} << 1;
        QTest::newRow("watch time of the top") << "a b"
                                               << "a* b" << QStringList{"a", "b"} << 1;
        QTest::newRow("reversed") << "a b c d"
                                  << "d c b a" << QStringList{"a", "b", "c", "d"} << 0;
        QTest::newRow("search narrows") << "a b c d e f"
                                        << "e b" << QStringList{"b", "e"} << 0;
        QTest::newRow("search cleared") << "e b"
                                        << "a b c d e f" << QStringList{"b", "e"} << 0;
        QTest::newRow("everything replaced") << "a b"
                                             << "x y z" << QStringList() << 0;
        QTest::newRow("emptied") << "a b c"
                                 << "" << QStringList() << 0;
        // Path "a" ends up in two rows, so nothing is demanded of its old index; only "b" has one
        // clear place to follow.
        QTest::newRow("a path twice") << "a b"
                                      << "a b a" << QStringList{"b"} << 0;
    }

    void appliesRowByRow() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, kept);
        QFETCH(int, changedRows);

        VideoListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(before));
        // Taken before the change and keyed by path, so each index can later be asked where its
        // row went.
        QHash<QString, QPersistentModelIndex> persistent;
        for (int i = 0; i < model.rowCount(); ++i)
            persistent.insert(model.get(i).value(QStringLiteral("path")).toString(),
                              QPersistentModelIndex(model.index(i)));

        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &VideoListModel::countChanged);
        model.setRows(rows(after));

        QCOMPARE(shown(model), after.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changes.size(), changedRows);
        // countChanged must come exactly when the size differs: "reversed" goes from 4 rows to 4
        // and expects silence, "emptied" goes from 3 to 0 and expects a signal.
        QCOMPARE(counts.isEmpty(), rows(before).size() == rows(after).size());
        // A row removed and inserted again would leave its persistent index invalid, so this tells
        // a row that was kept from one that was rebuilt with the same content.
        for (const QString& path : kept) {
            const QPersistentModelIndex& index = persistent.value(path);
            QVERIFY2(index.isValid(), qPrintable(path));
            QCOMPARE(model.get(index.row()).value(QStringLiteral("path")).toString(), path);
        }
    }

    // A deletion in a long list stays one removal; reversing it (a new search's order) is one
    // removal and one insertion rather than hundreds of moves.
    void longListsChangeInFewOperations() {
        QStringList paths;
        for (int i = 0; i < 300; ++i)
            paths << QStringLiteral("p%1").arg(i);
        VideoListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(paths.join(QLatin1Char(' '))));
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

        paths.removeAt(150);
        model.setRows(rows(paths.join(QLatin1Char(' '))));
        QCOMPARE(shown(model), paths);
        QCOMPARE(removals.size(), 1);
        // The arguments of rowsRemoved are the parent, the first row and the last row, so [0][1]
        // is the first row of the only removal.
        QCOMPARE(removals[0][1].toInt(), 150);

        // The other three spies are not cleared, so their totals below cover the deletion and the
        // reversal together.
        removals.clear();
        std::reverse(paths.begin(), paths.end());
        model.setRows(rows(paths.join(QLatin1Char(' '))));
        QCOMPARE(shown(model), paths);
        QCOMPARE(removals.size(), 1);
        QCOMPARE(insertions.size(), 1);
        QCOMPARE(moves.size(), 0);
        QCOMPARE(resets.size(), 0);
    }

    // A plan made away from the model is replayed only on the rows it was made from.
    void aPlanOfOlderRowsIsRefused() {
        VideoListModel model;
        model.setRows(rows("a b c"));
        // Read together with the rows the plan is made from. By the time apply() gets this number
        // the rows have changed, so it must return false and leave all four of them alone.
        const quint64 revision = model.revision();
        const RowPlan plan = RowPlan::between(model.rows(), rows("c a"));
        model.setRows(rows("a b c d"));
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QVERIFY(!model.apply(plan, rows("c a"), revision));
        QCOMPARE(shown(model), QStringList({"a", "b", "c", "d"}));
        QVERIFY(removals.isEmpty());

        // The same target is accepted once the plan and the revision both come from the current
        // rows.
        QVERIFY(model.apply(RowPlan::between(model.rows(), rows("c a")), rows("c a"),
                            model.revision()));
        QCOMPARE(shown(model), QStringList({"c", "a"}));
    }

    // Clearing a search over a large library: the few rows found stay, the rest comes back in a
    // few insertions of long runs.
    void aLargeListComesBackInFewSteps() {
        QStringList paths;
        for (int i = 0; i < 100000; ++i)
            paths << QStringLiteral("p%1").arg(i);
        const QList<HistoryRecord> library = rows(paths.join(QLatin1Char(' ')));
        // The rows found are not in library order, as p70000 stands before p10, so filling the
        // gaps between them is not enough.
        const QList<HistoryRecord> found{library[70000], library[10], library[99999]};
        VideoListModel model;
        model.setRows(found);
        QPersistentModelIndex kept(model.index(1));

        const RowPlan plan = RowPlan::between(model.rows(), library);
        // The three rows cut the library into the runs 0 to 9, 11 to 69999 and 70001 to 99998.
        // That is three insertions, plus whatever puts p70000 and p10 in order, which leaves room
        // within 8.
        QVERIFY(plan.steps.size() <= 8);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QVERIFY(model.apply(plan, library, model.revision()));
        QCOMPARE(shown(model), paths);
        QCOMPARE(kept.row(), 10);
        QVERIFY(resets.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVideoListModel)
#include "test_video_list_model.moc"
