// The set of texts behind the reference sets: one by one and many at once it answers as a set
// must, whatever the size, the order, repeats, or where the characters of a text lie.

#include "core/models/text_set.h"

#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Texts alike in all but a few characters, as IDs and slugs of one load are.
std::vector<QString> numberedTexts(const QString &prefix, int count) {
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(prefix + QString::number(i));
    return texts;
}

// The same characters in storage of their own.
QString copyOf(const QString &text) {
    return QString(text.constData(), text.size());
}

} // namespace

class TestTextSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void smallSets() {
        const TextSet set{u"site:kitchen"_s, u""_s, u"Café"_s, u"site:kitchen"_s, u"\U0001F600"_s};
        QCOMPARE(set.size(), 4);
        QCOMPARE(set.sorted(), (QStringList{u""_s, u"Café"_s, u"site:kitchen"_s, u"\U0001F600"_s}));
        for (const QString &held : {u""_s, u"Café"_s, u"site:kitchen"_s, u"\U0001F600"_s})
            QVERIFY2(set.contains(copyOf(held)), qPrintable(held));
        // Exact: no folding of case or accents, no trimming, no prefixes.
        for (const QString &other : {u"Cafe"_s, u"café"_s, u"site:kitchen "_s, u"site:kitche"_s, u"site"_s})
            QVERIFY2(!set.contains(other), qPrintable(other));

        TextSet empty;
        QVERIFY(empty.isEmpty());
        QVERIFY(!empty.contains(u""_s));
        const std::vector<QStringView> asked{u"a", u""};
        QCOMPARE(empty.containsEach(asked), (std::vector<bool>{false, false}));
        QCOMPARE(TextSet(std::vector<QString>{}).size(), 0);
    }

    void insertReportsNewTexts() {
        TextSet set;
        QVERIFY(set.insert(u"C1"_s));
        QVERIFY(!set.insert(copyOf(u"C1"_s)));
        QVERIFY(set.insert(u"C2"_s));
        QCOMPARE(set.size(), 2);
        // Equal sets, whatever the order they were filled in.
        QCOMPARE(set, (TextSet{u"C2"_s, u"C1"_s}));
        QVERIFY(!(set == TextSet{u"C1"_s}));
        QVERIFY(!(set == TextSet{u"C1"_s, u"C3"_s}));
    }

    // Thousands of look-alike texts, filled at once and one by one (through every growth of the
    // table): each held text is found, by itself and by a copy, one by one and in a batch that
    // mixes them with absent texts in any order.
    void largeSetsAnswerLikeSmallOnes() {
        const std::vector<QString> held = numberedTexts(u"boulangerie-du-centre-"_s, 5000);
        const std::vector<QString> absent = numberedTexts(u"boulangerie-du-centre-x"_s, 5000);
        TextSet atOnce(held);
        TextSet oneByOne;
        for (const QString &text : held)
            QVERIFY(oneByOne.insert(text));
        // Given where they stand, each twice: kept once.
        std::vector<const QString *> places;
        for (const QString &text : held)
            places.insert(places.end(), {&text, &text});
        TextSet byPlace{std::span<const QString *const>(places)};
        QCOMPARE(atOnce.size(), 5000);
        QCOMPARE(oneByOne, atOnce);
        QCOMPARE(byPlace.size(), 5000);
        QCOMPARE(byPlace, atOnce);

        std::vector<QString> asked;
        std::vector<bool> expected;
        for (size_t i = 0; i < held.size(); ++i) {
            asked.push_back(i % 2 ? copyOf(held[held.size() - 1 - i]) : absent[i]);
            expected.push_back(i % 2 != 0);
        }
        asked.push_back(QString());
        expected.push_back(false);
        const std::vector<QStringView> views(asked.begin(), asked.end());
        for (const TextSet *set : {&atOnce, &oneByOne, &byPlace}) {
            QCOMPARE(set->containsEach(views), expected);
            for (size_t i = 0; i < asked.size(); ++i)
                QCOMPARE(set->contains(asked[i]), bool(expected[i]));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextSet)
#include "tst_text_set.moc"
