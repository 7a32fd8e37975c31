// Searching without case and accents: searchKey folds both sides the same way.

#include "utils/search_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each row gives a stored text, a typed text and whether the second must be found in the first.
// The test folds both with searchKey and hands the two keys to searchKeyHas, so a row can put its
// accents or capitals on either side.
class TestSearchText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedFindsStored_data();
    void typedFindsStored();
};

void TestSearchText::typedFindsStored_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("typed without accents") << u"Hôtel du Parc"_s << u"hotel"_s << true;
    QTest::newRow("typed with accents") << u"Hotel du Parc"_s << u"hôtel"_s << true;
    QTest::newRow("grave, in capitals") << u"Crème & Co"_s << u"CREME"_s << true;
    QTest::newRow("accented capitals") << u"ÉCOLE SAINT-ÉLOI"_s << u"saint-eloi"_s << true;
    QTest::newRow("cedilla") << u"Garçon"_s << u"garcon"_s << true;
    // The stored accent is a separate U+0301 after the e, while the typed é is one character; both
    // spellings have to end in the same key.
    QTest::newRow("already decomposed") << u"Cafe\u0301 du Port"_s << u"café"_s << true;
    QTest::newRow("ASCII case") << u"SN-100"_s << u"sn-1"_s << true;
    // Unicode gives Ø no decomposition into O and a mark, so dropping accents leaves it a letter
    // of its own.
    QTest::newRow("another letter is no accent") << u"Øster"_s << u"oster"_s << false;
    QTest::newRow("a different word") << u"Hôtel"_s << u"hostel"_s << false;
    QTest::newRow("empty typed finds all") << u"Brasserie"_s << QString() << true;
    QTest::newRow("outside the first plane kept") << u"Bar \U0001F600"_s << u"\U0001F600"_s << true;
}

void TestSearchText::typedFindsStored() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QCOMPARE(searchKeyHas(searchKey(stored), searchKey(typed)), found);
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_search_text.moc"
