// The list model base under Qt's model tester: records held once, rows as shown indices,
// resets on new records and re-filtering, the counts and their signals, roles read from the
// record, and the model as QML sees it. The records count their copies: the model never makes one.

#include "core/models/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The copy operations count themselves in a static shared by all instances, so a test sets it to 0
// once its data is built and then checks that it is still 0.
struct SampleMachine {
    static inline int copies = 0;

    QString serial;
    int visits = 0;
    std::optional<QString> typeName;

    // Parameters are taken by value and moved into place, so building a record leaves the counter
    // alone.
    SampleMachine(QString s, int v, std::optional<QString> t = std::nullopt)
        : serial(std::move(s))
        , visits(v)
        , typeName(std::move(t)) {}
    // Being written by hand, the copy operations must name each field: one added to the struct but
    // not here would be lost in copies.
    SampleMachine(const SampleMachine &other)
        : serial(other.serial)
        , visits(other.visits)
        , typeName(other.typeName) {
        ++copies;
    }
    SampleMachine &operator=(const SampleMachine &other) {
        serial = other.serial;
        visits = other.visits;
        typeName = other.typeName;
        ++copies;
        return *this;
    }
    // Declaring the copy operations suppresses the implicit moves. Without these two lines a
    // std::move would fall back to a copy and raise the counter. With noexcept, a growing vector
    // moves its elements too.
    SampleMachine(SampleMachine &&) noexcept = default;
    SampleMachine &operator=(SampleMachine &&) noexcept = default;

    bool isTemporary() const { return serial.startsWith(u"uid:"); }
};

// The tests rely on these positions and values. Visits by index are 3, 0, 12, 1, 5; indices 1 and
// 4 have no type; index 1 alone is temporary. "SN-100" is also the start of "SN-100:2", so a
// search for it finds two records.
std::vector<SampleMachine> fleet() {
    std::vector<SampleMachine> machines;
    machines.reserve(5);
    machines.emplace_back(u"SN-100"_s, 3, u"Espresso"_s);
    machines.emplace_back(u"uid:7f3a"_s, 0);
    machines.emplace_back(u"SN-200"_s, 12, u"Grinder"_s);
    machines.emplace_back(u"SN-100:2"_s, 1, u"Espresso"_s);
    machines.emplace_back(u"SN-300"_s, 5);
    return machines;
}

} // namespace

// A screen's model: a Q_OBJECT class over the template, as screens declare theirs.
class SampleMachineListModel : public RecordListModel<SampleMachine> {
    Q_OBJECT
public:
    // Position in this list decides the role number, counted from Qt::UserRole: serial is +0,
    // label is +4. Inserting a role in the middle shifts those after it and breaks the numbers
    // used in rolesReadTheRecord. A role can read a field, call a const method or run a lambda.
    explicit SampleMachineListModel(QObject *parent = nullptr)
        : RecordListModel({Role::of("serial", &SampleMachine::serial),
                           Role::of("visits", &SampleMachine::visits),
                           Role::of("typeName", &SampleMachine::typeName),
                           Role::of("temporary", &SampleMachine::isTemporary),
                           Role::of("label",
                                    [](const SampleMachine &m) -> QString {
                                        // The declared return type makes the result a real
                                        // QString, even if the build turns + into a string builder
                                        // expression.
                                        return m.serial + u" (" + QString::number(m.visits) + u")";
                                    })},
                          parent) {}
};

class TestRecordListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rolesReadTheRecord();
    void resetsAndSignals();
    void filter_data();
    void filter();
    void sortingIsAnOrderOfIndices();
    void badIndicesChangeNothing();
    void emptyList();
    void reFilteringCopiesNoRecord();
    void qmlReadsRowsRolesAndCounts();

private:
    QStringList serialsShown(const SampleMachineListModel &model) const;
    std::unique_ptr<SampleMachineListModel> m_model;
    // Declared after the model so that it is destroyed first, as members go in reverse order and
    // the tester watches the model.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestRecordListModel::init() {
    // Runs before each test function and each data row, so no rows or counts carry over. The old
    // tester must go before the model it watches is replaced.
    m_tester.reset();
    m_model = std::make_unique<SampleMachineListModel>();
    // Fatal mode aborts the run at the first breach of the item model contract, so each test also
    // checks the model's resets and indices without asking for it.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
}

// Reads through index() and data() as a view does, not through records(), so it shows the rows in
// display order. The role number is looked up by name and does not depend on the role order.
QStringList TestRecordListModel::serialsShown(const SampleMachineListModel &model) const {
    QStringList serials;
    for (int row = 0; row < model.rowCount(); ++row)
        serials << model.data(model.index(row), model.roleNames().key("serial")).toString();
    return serials;
}

void TestRecordListModel::rolesReadTheRecord() {
    SampleMachineListModel &model = *m_model;
    model.setRecords(fleet());
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.size(), 5);
    QCOMPARE(names.value(Qt::UserRole), QByteArray("serial"));
    QCOMPARE(names.value(Qt::UserRole + 3), QByteArray("temporary"));
    QCOMPARE(names.value(Qt::UserRole + 4), QByteArray("label"));

    const QModelIndex second = model.index(1);
    QCOMPARE(model.data(second, Qt::UserRole), QVariant(u"uid:7f3a"_s));
    QCOMPARE(model.data(second, Qt::UserRole + 1), QVariant(0));
    // Record 1 has no typeName, and the role gives an invalid QVariant rather than an empty
    // string.
    QVERIFY(!model.data(second, Qt::UserRole + 2).isValid()); // absent optional: undefined in QML
    QCOMPARE(model.data(model.index(0), Qt::UserRole + 2), QVariant(u"Espresso"_s));
    QCOMPARE(model.data(second, Qt::UserRole + 3), QVariant(true));
    // The declared roles are the whole set: even the display role has no value.
    QVERIFY(!model.data(second, Qt::DisplayRole).isValid());
    QCOMPARE(model.data(second, Qt::UserRole + 4), QVariant(u"uid:7f3a (0)"_s));
    // One past the last role, then no index, then one past the last row: each gives an invalid
    // value instead of an error.
    QVERIFY(!model.data(second, Qt::UserRole + 5).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::UserRole).isValid());
    QVERIFY(!model.data(model.index(5), Qt::UserRole).isValid());

    // get() returns a map keyed by role name, for callers that have a row number but no role
    // numbers. Record 2 has a value for each role, hence five entries.
    const QVariantMap row = model.get(2);
    QCOMPARE(row.value(u"serial"_s), QVariant(u"SN-200"_s));
    QCOMPARE(row.value(u"visits"_s), QVariant(12));
    QCOMPARE(row.value(u"typeName"_s), QVariant(u"Grinder"_s));
    QCOMPARE(row.value(u"temporary"_s), QVariant(false));
    QCOMPARE(row.value(u"label"_s), QVariant(u"SN-200 (12)"_s));
    QCOMPARE(row.size(), 5);
    // A bad row gives an empty map here, while recordAt() throws for one.
    QVERIFY(model.get(5).isEmpty());
    QVERIFY(model.get(-1).isEmpty());
}

void TestRecordListModel::resetsAndSignals() {
    SampleMachineListModel &model = *m_model;
    // The spies are attached before the first load and never cleared, so each number below is a
    // running total for the whole function. Watching both reset signals checks that each start has
    // its end.
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &RecordListModelBase::countChanged);
    QSignalSpy total(&model, &RecordListModelBase::totalCountChanged);

    model.setRecords(fleet());
    QCOMPARE(reset.size(), 1);
    QCOMPARE(aboutToReset.size(), 1);
    // Both counts went from 0 to 5, so each signal fires once.
    QCOMPARE(count.size(), 1);
    QCOMPARE(total.size(), 1);
    QCOMPARE(model.count(), 5);
    QCOMPARE(model.totalCount(), 5);
    QCOMPARE(model.property("count").toInt(), 5);
    QCOMPARE(model.property("totalCount").toInt(), 5);

    // The same records again: a reset (the records are new), but no count changed.
    model.setRecords(fleet());
    QCOMPARE(reset.size(), 2);
    QCOMPARE(count.size(), 1);
    QCOMPARE(total.size(), 1);

    // Re-filtering: a reset and the shown count; the total stays.
    model.filter([](const SampleMachine &m) { return m.visits > 2; });
    QCOMPARE(reset.size(), 3);
    QCOMPARE(count.size(), 2);
    QCOMPARE(total.size(), 1);
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.totalCount(), 5);

    // The same rows again: nothing at all.
    model.filter([](const SampleMachine &m) { return m.visits >= 3; });
    // What is compared is the resulting index list, not the predicate: ">= 3" also gives {0, 2,
    // 4}, so neither call may reset the view, which would cost it its scroll position and
    // delegates.
    model.setShown({0, 2, 4});
    QCOMPARE(reset.size(), 3);
    QCOMPARE(count.size(), 2);

    // Other rows, as many: a reset without a count change.
    model.setShown({1, 2, 3});
    QCOMPARE(reset.size(), 4);
    QCOMPARE(count.size(), 2);
    QCOMPARE(serialsShown(model), QStringList({u"uid:7f3a"_s, u"SN-200"_s, u"SN-100:2"_s}));

    model.showAll();
    QCOMPARE(model.count(), 5);
    QCOMPARE(count.size(), 3);

    // New records and the rows to show of them in one reset.
    model.setRecords(fleet(), {4});
    // showAll() made the fifth reset and this call the sixth. Setting records first and rows
    // second would have made seven, with all five rows shown in between.
    QCOMPARE(reset.size(), 6);
    QCOMPARE(aboutToReset.size(), 6);
    QCOMPARE(serialsShown(model), QStringList({u"SN-300"_s}));
    // The shown count fell from 5 to 1, while the total is still 5 and stays silent.
    QCOMPARE(count.size(), 4);
    QCOMPARE(total.size(), 1);
}

// The last two columns describe the same rows twice, as serials read through the roles and as
// indices into the records, so filter() can check both views.
void TestRecordListModel::filter_data() {
    QTest::addColumn<int>("minimumVisits");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QList<int>>("recordIndices");
    // A null search is contained in each serial, so the visit minimum decides alone.
    QTest::newRow("everything") << 0 << QString()
                                << QStringList{u"SN-100"_s, u"uid:7f3a"_s, u"SN-200"_s, u"SN-100:2"_s,
                                               u"SN-300"_s}
                                << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("by number") << 3 << QString() << QStringList{u"SN-100"_s, u"SN-200"_s, u"SN-300"_s}
                               << QList<int>{0, 2, 4};
    QTest::newRow("by text") << 0 << u"sn-100"_s << QStringList{u"SN-100"_s, u"SN-100:2"_s}
                             << QList<int>{0, 3};
    // "SN-100:2" matches the text but has 1 visit, below the minimum of 2, so record 0 is left.
    QTest::newRow("both") << 2 << u"SN-100"_s << QStringList{u"SN-100"_s} << QList<int>{0};
    QTest::newRow("nothing matches") << 100 << QString() << QStringList() << QList<int>();
}

void TestRecordListModel::filter() {
    QFETCH(int, minimumVisits);
    QFETCH(QString, search);
    QFETCH(QStringList, serials);
    QFETCH(QList<int>, recordIndices);
    SampleMachineListModel &model = *m_model;
    model.setRecords(fleet());
    model.filter([&](const SampleMachine &m) {
        return m.visits >= minimumVisits && m.serial.contains(search, Qt::CaseInsensitive);
    });
    QCOMPARE(serialsShown(model), serials);
    QCOMPARE(model.count(), int(serials.size()));
    QCOMPARE(model.totalCount(), 5);
    QCOMPARE(QList<int>(model.shown().begin(), model.shown().end()), recordIndices);
    for (int row = 0; row < model.count(); ++row) {
        // recordIndex() and rowOfRecord() must undo each other. In "by number", row 1 is record 2
        // and record 2 is row 1.
        QCOMPARE(model.recordIndex(row), recordIndices[row]);
        QCOMPARE(model.rowOfRecord(recordIndices[row]), row);
        // Comparing addresses proves that recordAt() refers to the stored record and not to a
        // copy.
        QCOMPARE(&model.recordAt(row), &model.records()[size_t(recordIndices[row])]);
    }
    // The index lookup answers -1 for a bad row, but recordAt() has no such value to return and
    // throws.
    QCOMPARE(model.recordIndex(model.count()), -1);
    QCOMPARE(model.recordIndex(-1), -1);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.recordAt(model.count()));
    // A record filtered out has no row.
    for (int index = 0; index < 5; ++index) {
        if (!recordIndices.contains(index))
            QCOMPARE(model.rowOfRecord(index), -1);
    }
}

void TestRecordListModel::sortingIsAnOrderOfIndices() {
    SampleMachineListModel &model = *m_model;
    model.setRecords(fleet());
    // indicesWhere() returns the matches without showing them, so they can be sorted first. Here
    // it gives {0, 2, 3}.
    std::vector<int> rows = model.indicesWhere([](const SampleMachine &m) { return m.typeName.has_value(); });
    // The values compared are record indices, not rows, so they are looked up in records(). With
    // visits 3, 12 and 1, descending order turns {0, 2, 3} into {2, 0, 3}.
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        return model.records()[size_t(a)].visits > model.records()[size_t(b)].visits;
    });
    model.setShown(rows);
    QCOMPARE(serialsShown(model), QStringList({u"SN-200"_s, u"SN-100"_s, u"SN-100:2"_s}));
    QCOMPARE(model.recordAt(0).visits, 12);
    // Record 2 has moved to row 0: after a sort, row and record index must not be mixed up.
    QCOMPARE(model.rowOfRecord(2), 0);
    // The records themselves keep the server's order.
    QCOMPARE(model.records()[0].serial, u"SN-100"_s);
}

void TestRecordListModel::badIndicesChangeNothing() {
    SampleMachineListModel &model = *m_model;
    model.setRecords(fleet(), {0, 1});
    // This spies on the start of a reset, so it proves that the indices are checked before any
    // reset begins and not halfway through one.
    QSignalSpy reset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy count(&model, &RecordListModelBase::countChanged);
    // One bad index refuses the whole list, even though 0 is valid; 5 is one past the last record.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.setShown({0, 5}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.setShown({-1}));
    std::vector<SampleMachine> two;
    two.emplace_back(u"A"_s, 1);
    two.emplace_back(u"B"_s, 2);
    // The rows are checked against the incoming records: 2 would be valid for the five held, but
    // not for these two. The old records and rows must survive the refusal, as the checks below
    // show.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.setRecords(std::move(two), {2}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(count.size(), 0);
    QCOMPARE(model.totalCount(), 5);
    QCOMPARE(serialsShown(model), QStringList({u"SN-100"_s, u"uid:7f3a"_s}));
    // A record may be shown in two rows.
    model.setShown({1, 1});
    QCOMPARE(serialsShown(model), QStringList({u"uid:7f3a"_s, u"uid:7f3a"_s}));
}

void TestRecordListModel::emptyList() {
    SampleMachineListModel &model = *m_model;
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.totalCount(), 0);
    QVERIFY(model.get(0).isEmpty());
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &RecordListModelBase::countChanged);
    QSignalSpy total(&model, &RecordListModelBase::totalCountChanged);

    model.showAll(); // nothing to show, nothing changes
    // An empty result equals the empty list already shown, so even a filter that accepts
    // everything causes no reset.
    model.filter([](const SampleMachine &) { return true; });
    QCOMPARE(reset.size(), 0);

    // Setting records resets even from empty to empty, unlike re-filtering; the counts stay 0 and
    // silent.
    model.setRecords({});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(count.size(), 0);
    QCOMPARE(total.size(), 0);

    model.setRecords(fleet());
    // An empty view with a total of 5 lets a screen tell "nothing matches" from "nothing loaded".
    model.filter([](const SampleMachine &) { return false; }); // loaded, none matches
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.totalCount(), 5);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.recordAt(0));

    model.clear();
    QCOMPARE(model.totalCount(), 0);
    QCOMPARE(model.count(), 0);
    // The load (0 to 5) and the filter (5 to 0) changed the shown count; clear() found it at 0
    // already. The total changed on the load and on clear().
    QCOMPARE(count.size(), 2);
    QCOMPARE(total.size(), 2);
    QVERIFY(model.records().empty());
}

void TestRecordListModel::reFilteringCopiesNoRecord() {
    SampleMachineListModel &model = *m_model;
    // The records are built before the counter is zeroed and then moved in, so any copy counted
    // afterwards is the model's doing.
    std::vector<SampleMachine> machines = fleet();
    SampleMachine::copies = 0;
    model.setRecords(std::move(machines));
    const SampleMachine *first = &model.records()[0];

    model.filter([](const SampleMachine &m) { return m.visits > 2; });
    // Selects records 1 and 4, those without a type.
    model.setShown(model.indicesWhere([](const SampleMachine &m) { return !m.typeName; }));
    std::vector<int> rows = model.indicesWhere([](const SampleMachine &) { return true; });
    std::reverse(rows.begin(), rows.end());
    model.setShown(std::move(rows));
    model.showAll();
    // All five rows are visible again, so this reads each record through each access path. A role
    // may copy a field into its QVariant, but not the record.
    for (int row = 0; row < model.count(); ++row) {
        for (int role = Qt::UserRole; role < Qt::UserRole + 5; ++role)
            model.data(model.index(row), role);
        model.get(row);
        model.recordAt(row);
    }
    QCOMPARE(SampleMachine::copies, 0);
    // An unchanged address shows that the stored records were neither rebuilt nor relocated by the
    // filtering.
    QCOMPARE(&model.records()[0], first); // still the same records
}

void TestRecordListModel::qmlReadsRowsRolesAndCounts() {
    SampleMachineListModel &model = *m_model;
    model.setRecords(fleet());
    SampleMachine::copies = 0;

    // Declared before the root object so that it outlives it: locals are destroyed in reverse
    // order.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The probe uses the model in three ways: bindings on the count properties, delegates that
    // read roles by name, and a direct call to get(). The Instantiator makes one object per row
    // without needing any visual item.
    component.setData(R"(
        import QtQml
        import QtQml.Models
        QtObject {
            id: root
            property var source
            readonly property int shown: source.count
            readonly property int total: source.totalCount
            property Instantiator rows: Instantiator {
                model: root.source
                delegate: QtObject {
                    property string serial: model.serial
                    property int visits: model.visits
                    property var typeName: model.typeName
                    property bool temporary: model.temporary
                }
            }
            function rowTexts() {
                let texts = [];
                for (let i = 0; i < rows.count; ++i) {
                    const row = rows.objectAt(i);
                    texts.push(row.serial + "/" + row.visits + "/" + (row.typeName === undefined ? "-" : row.typeName)
                               + (row.temporary ? "/temporary" : ""));
                }
                return texts.join(",");
            }
            function serialOf(row) { return source.get(row).serial; }
        }
    )",
                      QUrl(u"qrc:/RecordListModelProbe.qml"_s));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The model is given as an initial property so that source is set before the bindings on
    // source.count are first evaluated; set afterwards, they would start on an undefined source.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{u"source"_s, QVariant::fromValue(static_cast<QObject *>(&model))}}));
    QVERIFY2(root, qPrintable(component.errorString()));

    const auto rowTexts = [&root] {
        // A QML function without type annotations takes and returns QVariant, so the argument
        // macros must name that type for the call to be found.
        QVariant texts;
        QMetaObject::invokeMethod(root.get(), "rowTexts", Q_RETURN_ARG(QVariant, texts));
        return texts.toString();
    };
    QCOMPARE(root->property("shown").toInt(), 5);
    QCOMPARE(root->property("total").toInt(), 5);
    // "-" marks records 1 and 4, whose missing typeName has to reach QML as undefined and not as
    // an empty string.
    QCOMPARE(rowTexts(),
             u"SN-100/3/Espresso,uid:7f3a/0/-/temporary,SN-200/12/Grinder,SN-100:2/1/Espresso,SN-300/5/-"_s);

    // Nothing on the QML side is touched from here on: the bindings and delegates must follow the
    // model's signals by themselves.
    model.filter([](const SampleMachine &m) { return m.serial.startsWith(u"SN-1"); });
    QCOMPARE(root->property("shown").toInt(), 2);
    QCOMPARE(root->property("total").toInt(), 5);
    QCOMPARE(rowTexts(), u"SN-100/3/Espresso,SN-100:2/1/Espresso"_s);
    QVariant serial;
    // Row 1 is now record 3, so get() must go through the shown rows; reading record 1 directly
    // would give "uid:7f3a".
    QMetaObject::invokeMethod(root.get(), "serialOf", Q_RETURN_ARG(QVariant, serial), Q_ARG(QVariant, 1));
    QCOMPARE(serial.toString(), u"SN-100:2"_s);

    model.clear();
    QCOMPARE(root->property("shown").toInt(), 0);
    QCOMPARE(root->property("total").toInt(), 0);
    // With no row left the Instantiator has dropped its objects, and joining no texts gives an
    // empty string.
    QCOMPARE(rowTexts(), QString());
    QCOMPARE(SampleMachine::copies, 0);
}

// Starts a QCoreApplication, with no need for a window system, which is enough because the probe
// is built from non-visual QML types.
QTEST_GUILESS_MAIN(TestRecordListModel)
#include "tst_record_list_model.moc"
