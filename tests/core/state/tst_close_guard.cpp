// The rule for closing a panel or a form, without a window: what each request does while a
// save runs, with and without unsaved changes, and with each answer to the question.

#include "core/state/close_guard.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestCloseGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void aNewerRequestReplacesTheOneAsked();
    void aCloseAllowedIsNotAskedAgain();
    void closingWithoutAsking();
    void theGuardMayGoWithWhatItAllowed();
};

void TestCloseGuard::requests_data() {
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("changes");
    // The answer to the question, when it is asked: discard, or keep editing.
    QTest::addColumn<bool>("discard");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");

    QTest::newRow("nothing typed: closes at once") << false << false << false << true << false << true;
    QTest::newRow("typed, discarded: closes after the yes") << false << true << true << true << true << true;
    QTest::newRow("typed, kept: stays") << false << true << false << true << true << false;
    QTest::newRow("saving, nothing typed: refused") << true << false << true << false << false << false;
    QTest::newRow("saving, typed: refused, not asked") << true << true << true << false << false << false;
}

void TestCloseGuard::requests() {
    QFETCH(bool, saving);
    QFETCH(bool, changes);
    QFETCH(bool, discard);
    QFETCH(bool, accepted);
    QFETCH(bool, asked);
    QFETCH(bool, closes);

    // Each way in: the panel's own controls, and the workspace's request.
    for (const bool fromTheWorkspace : {false, true}) {
        CloseGuard guard;
        guard.setSaving(saving);
        guard.setHasChanges(changes);
        QCOMPARE(guard.isClosable(), !saving);
        QSignalSpy allowed(&guard, &CloseGuard::closeAllowed);
        QSignalSpy askingChanged(&guard, &CloseGuard::askingChanged);
        int proceeded = 0;
        if (fromTheWorkspace)
            QCOMPARE(guard.request([&proceeded] { ++proceeded; }), accepted);
        else
            guard.requestClose();
        QCOMPARE(guard.isAsking(), asked);
        if (asked) {
            QCOMPARE(proceeded + allowed.size(), 0); // nothing before the answer
            if (discard)
                guard.discard();
            else
                guard.keepEditing();
            QVERIFY(!guard.isAsking());
            QCOMPARE(askingChanged.size(), 2);
        }
        QCOMPARE(fromTheWorkspace ? proceeded : int(allowed.size()), closes ? 1 : 0);
        QCOMPARE(fromTheWorkspace ? int(allowed.size()) : proceeded, 0);
        // An answer with no question open does nothing.
        guard.discard();
        QCOMPARE(proceeded + allowed.size(), closes ? 1 : 0);
    }
}

void TestCloseGuard::aNewerRequestReplacesTheOneAsked() {
    CloseGuard guard;
    guard.setHasChanges(true);
    QStringList ran;
    guard.request([&ran] { ran << QStringLiteral("sidebar"); });
    guard.request([&ran] { ran << QStringLiteral("back"); });
    QVERIFY(guard.isAsking());
    guard.discard();
    QCOMPARE(ran, QStringList{QStringLiteral("back")});
}

void TestCloseGuard::aCloseAllowedIsNotAskedAgain() {
    // A form's Cancel that ends in the workspace's Back: one question, one step.
    CloseGuard guard;
    guard.setHasChanges(true);
    int backs = 0;
    connect(&guard, &CloseGuard::closeAllowed, this, [&guard, &backs] {
        QVERIFY(guard.request([&backs] { ++backs; }));
        QVERIFY(!guard.isAsking());
    });
    guard.requestClose();
    QVERIFY(guard.isAsking());
    guard.discard();
    QCOMPARE(backs, 1);
    // Afterwards, a request asks again.
    guard.request([&backs] { ++backs; });
    QVERIFY(guard.isAsking());
    QCOMPARE(backs, 1);
}

void TestCloseGuard::closingWithoutAsking() {
    // After a successful save: closes at once, however the changes stand, and drops a question.
    CloseGuard guard;
    guard.setHasChanges(true);
    guard.request([] { QFAIL("a question dropped runs nothing"); });
    QSignalSpy allowed(&guard, &CloseGuard::closeAllowed);
    guard.closeWithoutAsking();
    QCOMPARE(allowed.size(), 1);
    QVERIFY(!guard.isAsking());
    guard.discard();
    QCOMPARE(allowed.size(), 1);
}

void TestCloseGuard::theGuardMayGoWithWhatItAllowed() {
    // The screen that owns the guard is discarded by the very step the guard allowed.
    auto guard = std::make_unique<CloseGuard>();
    guard->setHasChanges(true);
    bool ran = false;
    guard->request([&guard, &ran] {
        ran = true;
        guard.reset();
    });
    guard->discard();
    QVERIFY(ran);
    QVERIFY(!guard);
}

QTEST_GUILESS_MAIN(TestCloseGuard)
#include "tst_close_guard.moc"
