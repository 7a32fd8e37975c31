// The snackbar's message queue: one message at a time, each for its own duration, the next
// after a gap in which the snackbar is hidden, so asking twice shows it twice.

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
    void secondRequestWaitsForTheFirst_data();
    void secondRequestWaitsForTheFirst();
    void textStaysWhileHidden();
    void dismissAndClear();
    void gapIsNeverNegative();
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
    QCOMPARE(queue.pendingCount(), 0);
}

void TestSnackbarQueue::secondRequestWaitsForTheFirst_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("same text twice") << QStringList{u"Email copied"_s, u"Email copied"_s};
    QTest::newRow("two texts") << QStringList{u"first"_s, u"second"_s};
    QTest::newRow("three texts") << QStringList{u"a"_s, u"b"_s, u"c"_s};
}

void TestSnackbarQueue::secondRequestWaitsForTheFirst() {
    QFETCH(QStringList, texts);
    SnackbarQueue queue(nullptr);
    queue.setGapMs(50);
    ShowLog log(&queue);
    for (const QString &text : texts)
        queue.show(text, 100);

    // Only the first is shown at once; the others wait.
    QCOMPARE(log.shown, QStringList{texts.first()});
    QCOMPARE(queue.pendingCount(), texts.size() - 1);

    QTRY_COMPARE_WITH_TIMEOUT(log.hidden, int(texts.size()), 5000);
    QCOMPARE(log.shown, texts);
    QVERIFY(!queue.isActive());
    QCOMPARE(queue.pendingCount(), 0);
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
    queue.setGapMs(0);
    ShowLog log(&queue);
    queue.show(u"a"_s, 60000);
    queue.show(u"b"_s, 60000);
    queue.show(u"c"_s, 60000);

    queue.dismiss();
    QVERIFY(!queue.isActive());
    QTRY_COMPARE(log.shown, (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(queue.pendingCount(), 1);

    queue.clear();
    QVERIFY(!queue.isActive());
    QCOMPARE(queue.pendingCount(), 0);
    QTest::qWait(50);
    QCOMPARE(log.shown, (QStringList{u"a"_s, u"b"_s}));

    // Nothing shown: dismissing changes nothing, and a new message shows at once.
    queue.dismiss();
    QCOMPARE(log.hidden, 2);
    queue.show(u"d"_s, 60000);
    QVERIFY(queue.isActive());
    QCOMPARE(queue.text(), u"d"_s);
}

void TestSnackbarQueue::gapIsNeverNegative() {
    SnackbarQueue queue(nullptr);
    QSignalSpy gap(&queue, &SnackbarQueue::gapMsChanged);
    queue.setGapMs(-5);
    QCOMPARE(queue.gapMs(), 0);
    queue.setGapMs(0);
    QCOMPARE(gap.count(), 1);
}

QTEST_MAIN(TestSnackbarQueue)
#include "tst_snackbar_queue.moc"
