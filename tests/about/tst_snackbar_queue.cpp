// The snackbar's message: shown at once for its own duration, and replaced at once by a newer
// one, which then runs its own duration; an older message never comes back after a newer one.

#include "widgets/snackbar_queue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The texts shown, in order, as seen through the queue's signals.
class ShowLog : public QObject {
public:
    explicit ShowLog(SnackbarQueue *queue) {
        connect(queue, &SnackbarQueue::activeChanged, this, [this, queue] {
            if (queue->isActive())
                shown.append(queue->text());
            else
                ++hidden;
        });
    }
    QStringList shown;
    int hidden = 0;
};

} // namespace

class TestSnackbarQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsAtOnceAndHidesAfterDuration();
    void newMessageReplacesTheShownOne_data();
    void newMessageReplacesTheShownOne();
    void replacementRunsItsOwnDuration();
    void textStaysWhileHidden();
    void dismissAndClear();
};

void TestSnackbarQueue::showsAtOnceAndHidesAfterDuration() {
    SnackbarQueue queue(nullptr);
    QSignalSpy active(&queue, &SnackbarQueue::activeChanged);
    QElapsedTimer clock;
    clock.start();
    queue.show(u"Email copied"_s, 300);
    QVERIFY(queue.isActive());
    QCOMPARE(queue.text(), u"Email copied"_s);
    QCOMPARE(active.count(), 1);

    QTRY_VERIFY_WITH_TIMEOUT(!queue.isActive(), 3000);
    QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(active.count(), 2);
}

void TestSnackbarQueue::newMessageReplacesTheShownOne_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("same text twice") << QStringList{u"Email copied"_s, u"Email copied"_s};
    QTest::newRow("two texts") << QStringList{u"Type added"_s, u"This type already exists"_s};
    QTest::newRow("three texts") << QStringList{u"a"_s, u"b"_s, u"c"_s};
}

void TestSnackbarQueue::newMessageReplacesTheShownOne() {
    QFETCH(QStringList, texts);
    SnackbarQueue queue(nullptr);
    ShowLog log(&queue);
    for (const QString &text : texts) {
        queue.show(text, 60000);
        // On screen at once, each one appearing anew (hidden, then shown).
        QVERIFY(queue.isActive());
        QCOMPARE(queue.text(), text);
    }
    QCOMPARE(log.shown, texts);
    QCOMPARE(log.hidden, int(texts.size()) - 1);

    // Once the last one is hidden, nothing older comes back.
    queue.dismiss();
    QTest::qWait(100);
    QVERIFY(!queue.isActive());
    QCOMPARE(log.shown, texts);
}

void TestSnackbarQueue::replacementRunsItsOwnDuration() {
    SnackbarQueue queue(nullptr);
    ShowLog log(&queue);
    // A long message replaced by a short one: the short one's duration decides.
    queue.show(u"long"_s, 60000);
    queue.show(u"short"_s, 200);
    QTRY_VERIFY_WITH_TIMEOUT(!queue.isActive(), 3000);
    QCOMPARE(log.shown, (QStringList{u"long"_s, u"short"_s}));

    // A short message replaced by a long one: the first one's timer does not hide the second.
    queue.show(u"short"_s, 100);
    queue.show(u"long"_s, 60000);
    QTest::qWait(400);
    QVERIFY(queue.isActive());
    QCOMPARE(queue.text(), u"long"_s);
}

void TestSnackbarQueue::textStaysWhileHidden() {
    SnackbarQueue queue(nullptr);
    QSignalSpy text(&queue, &SnackbarQueue::textChanged);
    queue.show(u"Email copied"_s, 0);
    QTRY_VERIFY(!queue.isActive());
    // The snackbar fades out with the text it showed.
    QCOMPARE(queue.text(), u"Email copied"_s);
    QCOMPARE(text.count(), 1);
}

void TestSnackbarQueue::dismissAndClear() {
    SnackbarQueue queue(nullptr);
    ShowLog log(&queue);
    queue.show(u"a"_s, 60000);
    queue.dismiss();
    QVERIFY(!queue.isActive());
    queue.show(u"b"_s, 60000);
    queue.clear();
    QVERIFY(!queue.isActive());
    QTest::qWait(50);
    QCOMPARE(log.shown, (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(log.hidden, 2);

    // Nothing shown: dismissing changes nothing, and a new message shows at once.
    queue.dismiss();
    QCOMPARE(log.hidden, 2);
    queue.show(u"d"_s, 60000);
    QVERIFY(queue.isActive());
    QCOMPARE(queue.text(), u"d"_s);
}

QTEST_MAIN(TestSnackbarQueue)
#include "tst_snackbar_queue.moc"
