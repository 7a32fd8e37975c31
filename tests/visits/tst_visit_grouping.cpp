// A page of visits cut into reports: adjacent visits of one client at one visit date-time
// form one group whose header is its first visit's.

#include "features/visits/models/visit_group.h"
#include "visit_test_text.h"

#include <QtTest>

#include <stdexcept>
#include <type_traits>

using namespace Qt::StringLiterals;

// Checks how a page of visits is cut into groups by comparing a flat text picture of the result
// with expected lines. The page helper expands short rows into full visits, groupVisits or
// buildGroup makes the groups, and describe turns each group into one line. Further tests check
// that the input list stays as it was, that copies of a group share one visit list, and that a
// group without visits is refused. The metatype declaration serves the std::vector<Visit> column
// of the data table.
Q_DECLARE_METATYPE(std::vector<Visit>)

namespace {

// The fields that matter to grouping, as C strings so that a page reads like a table. For
// reportPath, nullptr and "" differ: the first gives a visit without a path, the second a path
// that is present but empty.
struct Row {
    const char *customerId;
    const char *visitDate;
    const char *technician;
    const char *serial;
    const char *reportPath; // nullptr: none
};

// Ids follow the position in the page (v-1, v-2 and so on), so two visits of one page are never
// equal even if their rows match. The customer name and the signatory are derived from the client
// and the technician, so a header taken from the wrong visit shows up in the text.
std::vector<Visit> page(std::initializer_list<Row> rows) {
    std::vector<Visit> visits;
    for (const Row &row : rows) {
        visits.push_back(Visit{
            .id = u"v-"_s + QString::number(visits.size() + 1),
            .visitDate = QString::fromUtf8(row.visitDate),
            .customerId = QString::fromUtf8(row.customerId),
            .customerName = u"Name of "_s + QString::fromUtf8(row.customerId),
            .machineSerialNumber = QString::fromUtf8(row.serial),
            .technicianName = QString::fromUtf8(row.technician),
            .interventionType = u"Repair"_s,
            .customerSignatory = u"Signed by "_s + QString::fromUtf8(row.technician),
            .reportPath = row.reportPath ? std::optional(QString::fromUtf8(row.reportPath)) : std::nullopt,
        });
    }
    return visits;
}

// One line per group: its header, whether it has a report, then the serials of its visits.
QStringList describe(const std::vector<VisitGroup> &groups) {
    QStringList lines;
    for (const VisitGroup &group : groups) {
        QStringList serials;
        for (const Visit &visit : group.visits())
            serials << visit.machineSerialNumber;
        lines << group.customerId() + u' ' + group.visitDate() + u' ' + group.customerName() + u'/' +
                     group.technicianName() + u'/' + group.customerSignatory().value_or(u"<none>"_s) + u'/' +
                     group.reportPath().value_or(u"<none>"_s) + (group.hasReport() ? u" report"_s : u" -"_s) +
                     u": "_s + serials.join(u',');
    }
    return lines;
}

} // namespace

// The visits of a group can be read, never changed, by whoever holds the group.
static_assert(
    std::is_same_v<decltype(std::declval<const VisitGroup &>().visits()), const std::vector<Visit> &>);
// Without a default constructor nobody can create a group that has no visits, which fits
// buildGroup refusing an empty list.
static_assert(!std::is_default_constructible_v<VisitGroup>);

class TestVisitGrouping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groups_data();
    void groups();
    void inputIsNotChanged();
    void groupsShareTheirVisitsUnchangeably();
    void buildGroupOfNothingIsRefused();
};

void TestVisitGrouping::groups_data() {
    QTest::addColumn<std::vector<Visit>>("visits");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty page") << std::vector<Visit>() << QStringList();
    QTest::newRow("one visit, one group")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-1", "r.pdf"}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/r.pdf report: S-1"_s};
    // S-101 joins S-100 although its technician differs, and the header keeps T1 and r1.pdf from
    // the first visit. The two C2 visits differ in time and stay apart. S-102 has the client and
    // date of the first group but is not next to it, so it starts a fourth group instead of
    // joining the first.
    QTest::newRow("five visits, four groups")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-100", "r1.pdf"},
                 {"C1", "2025-03-14T09:05:00", "T2", "S-101", ""},
                 {"C2", "2025-03-14T11:30:00", "T1", "S-200", "r3.pdf"},
                 {"C2", "2025-03-14T11:45:00", "T1", "S-201", "r4.pdf"},
                 {"C1", "2025-03-14T09:05:00", "T1", "S-102", "r5.pdf"}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/r1.pdf report: S-100,S-101"_s,
                       u"C2 2025-03-14T11:30:00 Name of C2/T1/Signed by T1/r3.pdf report: S-200"_s,
                       u"C2 2025-03-14T11:45:00 Name of C2/T1/Signed by T1/r4.pdf report: S-201"_s,
                       u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/r5.pdf report: S-102"_s};
    QTest::newRow("same date, different clients")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-1", nullptr},
                 {"C2", "2025-03-14T09:05:00", "T1", "S-2", nullptr}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/<none> -: S-1"_s,
                       u"C2 2025-03-14T09:05:00 Name of C2/T1/Signed by T1/<none> -: S-2"_s};
    // Visit dates are matched as text, not as parsed times. The first two rows name the same
    // moment, yet ".000" alone is enough to start a new group.
    QTest::newRow("one instant written two ways")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-1", nullptr},
                 {"C1", "2025-03-14T09:05:00.000", "T1", "S-2", nullptr},
                 {"C1", "2025-03-14T09:05:00Z", "T1", "S-3", nullptr}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/<none> -: S-1"_s,
                       u"C1 2025-03-14T09:05:00.000 Name of C1/T1/Signed by T1/<none> -: S-2"_s,
                       u"C1 2025-03-14T09:05:00Z Name of C1/T1/Signed by T1/<none> -: S-3"_s};
    // Neither case nor trailing spaces are evened out. The double space in the last expected line
    // is the id's own trailing space followed by the separator from describe.
    QTest::newRow("customer ids compared exactly")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-1", nullptr},
                 {"c1", "2025-03-14T09:05:00", "T1", "S-2", nullptr},
                 {"c1 ", "2025-03-14T09:05:00", "T1", "S-3", nullptr}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/<none> -: S-1"_s,
                       u"c1 2025-03-14T09:05:00 Name of c1/T1/Signed by T1/<none> -: S-2"_s,
                       u"c1  2025-03-14T09:05:00 Name of c1 /T1/Signed by T1/<none> -: S-3"_s};
    // The first visit has an empty path, so the group has no report even though both later visits
    // carry r.pdf.
    QTest::newRow("report follows the first visit only")
        << page({{"C1", "2025-03-14T09:05:00", "T1", "S-1", ""},
                 {"C1", "2025-03-14T09:05:00", "T2", "S-2", "r.pdf"},
                 {"C1", "2025-03-14T09:05:00", "T3", "S-3", "r.pdf"}})
        << QStringList{u"C1 2025-03-14T09:05:00 Name of C1/T1/Signed by T1/ -: S-1,S-2,S-3"_s};
    // The date "d" cannot be parsed, and the visits still group, since equal text is all that is
    // needed.
    QTest::newRow("a long run stays one group")
        << page({{"C1", "d", "T1", "S-1", nullptr},
                 {"C1", "d", "T1", "S-2", nullptr},
                 {"C1", "d", "T1", "S-3", nullptr},
                 {"C1", "d", "T1", "S-4", nullptr},
                 {"C1", "d", "T1", "S-5", nullptr},
                 {"C1", "d", "T1", "S-6", nullptr}})
        << QStringList{u"C1 d Name of C1/T1/Signed by T1/<none> -: S-1,S-2,S-3,S-4,S-5,S-6"_s};
}

void TestVisitGrouping::groups() {
    QFETCH(std::vector<Visit>, visits);
    QFETCH(QStringList, expected);
    const std::vector<VisitGroup> groups = groupVisits(visits);
    QCOMPARE(describe(groups), expected);
    // Every visit lands in exactly one group, in input order.
    std::vector<Visit> flattened;
    for (const VisitGroup &group : groups) {
        // This has to come before the next line, because front() on an empty vector is undefined.
        QVERIFY(!group.visits().empty());
        QCOMPARE(group.firstVisit(), group.visits().front());
        flattened.insert(flattened.end(), group.visits().begin(), group.visits().end());
    }
    // Vector equality covers size, order and content, so a visit that is lost, repeated or moved
    // fails here even if the described lines happen to look right.
    QVERIFY(flattened == visits);
}

void TestVisitGrouping::inputIsNotChanged() {
    const std::vector<Visit> visits =
        page({{"C1", "d1", "T1", "S-1", "r"}, {"C1", "d1", "T2", "S-2", nullptr}});
    // A separate copy taken before the call, so that the comparison afterwards has something the
    // call could not have touched.
    const std::vector<Visit> before = visits;
    const std::vector<VisitGroup> groups = groupVisits(visits);
    QVERIFY(visits == before);
    QCOMPARE(groups.size(), size_t(1));
}

void TestVisitGrouping::groupsShareTheirVisitsUnchangeably() {
    std::vector<Visit> visits = page({{"C1", "d1", "T1", "S-1", "r"}, {"C1", "d1", "T2", "S-2", nullptr}});
    // Built from a named list that the test goes on to change and clear, which would show through
    // if the group only referred to it.
    const VisitGroup group = buildGroup(visits);
    // The group keeps its own copy: changing the caller's list afterwards changes nothing.
    visits[0].machineSerialNumber = u"changed"_s;
    visits.clear();
    QCOMPARE(group.visits().size(), size_t(2));
    QCOMPARE(group.firstVisit().machineSerialNumber, u"S-1"_s);
    QCOMPARE(group.technicianName(), u"T1"_s);

    // Copies read the same visits; an assignment replaces the whole group, header and list together.
    VisitGroup copy = group;
    // Comparing addresses, not contents, proves that both groups return the very same vector and
    // that copying a group does not copy its visits.
    QCOMPARE(&copy.visits(), &group.visits());
    // The assignment has to point copy at a new list. If it wrote into the shared one, group would
    // turn into C9 with a single visit, which the last two checks would catch.
    copy = buildGroup(page({{"C9", "d9", "T9", "S-9", nullptr}}));
    QCOMPARE(copy.customerId(), u"C9"_s);
    QCOMPARE(copy.visits().size(), size_t(1));
    QCOMPARE(group.customerId(), u"C1"_s);
    QCOMPARE(group.visits().size(), size_t(2));
}

// A group takes its header from its first visit, so an empty list has nothing to give it. An empty
// page does not run into this: groupVisits returns no groups for it.
void TestVisitGrouping::buildGroupOfNothingIsRefused() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, buildGroup({}));
}

// The stock main is enough here, as dates are only compared as text and local time plays no part.
QTEST_GUILESS_MAIN(TestVisitGrouping)
#include "tst_visit_grouping.moc"
