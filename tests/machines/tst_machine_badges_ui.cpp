// The badge row of a machine in a real window: nothing and no space without entries, the
// three badges in order with their counts, 4-pixel gaps and tooltips, and how it looks in
// both themes and languages with entries computed by the rules.

#include "core/theme/app_theme.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "ui_fixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The badges stand in a plain Row without spacing, followed by the "after" rectangle, so the x of
// that rectangle is the width the badges take up. It is transparent and so never shows in the
// screenshots.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    width: 420
    height: 200
    visible: true
    color: AppTheme.current.colors.surface

    Row {
        x: 20
        y: 120
        MachineCompletionBadges {
            objectName: "badges"
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle { objectName: "after"; width: 10; height: 10; color: "transparent" }
    }
}
)";

// Indexed by level: 0 critical, 1 friction, 2 comfort. badgesInOrder pairs this array by index
// with its own lists, so both must keep this order.
const char *const badgeNames[] = {"criticalBadge", "frictionBadge", "comfortBadge"};

} // namespace

// Each test loads the window anew through show(), puts three lists into the row with setEntries()
// and reads the badges back by object name. The fixture is shared by the whole run: start() and
// finish() enclose it, beginTest() and endTest() enclose each test.
class TestMachineBadgesUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void nothingWithoutEntries();
    void badgesInOrder_data();
    void badgesInOrder();
    void looksInBothThemesAndLanguages();

private:
    bool show();
    void setEntries(const QStringList &critical, const QStringList &friction, const QStringList &comfort);
    QQuickItem *badge(const char *name) const;
    void hover(QQuickItem *item) { m_ui.hover(item); }

    UiFixture m_ui;
};

// The run has to begin in the light theme; a dark start is reported here, before any test depends
// on it.
void TestMachineBadgesUi::initTestCase() {
    QVERIFY(m_ui.start());
    QVERIFY(!AppTheme::instance()->isDark());
}

void TestMachineBadgesUi::init() {
    m_ui.beginTest();
}

void TestMachineBadgesUi::cleanup() {
    m_ui.endTest();
}

void TestMachineBadgesUi::cleanupTestCase() {
    m_ui.finish();
}

// Returns a bool because a QVERIFY in a helper leaves only the helper. Callers write
// QVERIFY(show()), which ends the test itself when the window fails to load.
bool TestMachineBadgesUi::show() {
    return m_ui.show(windowQml) != nullptr;
}

// A failed check in here is recorded but does not stop the calling test, which goes on with its
// next line.
void TestMachineBadgesUi::setEntries(const QStringList &critical, const QStringList &friction,
                                     const QStringList &comfort) {
    // Passing false also finds an item that is hidden, as the row is while all three lists are
    // empty.
    QQuickItem *row = m_ui.find(u"badges"_s, false);
    QVERIFY(row);
    row->setProperty("criticalEntries", critical);
    row->setProperty("frictionEntries", friction);
    row->setProperty("comfortEntries", comfort);
    // The Row places its children while polishing, so x and width read before this wait could
    // still belong to the previous entries.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
}

QQuickItem *TestMachineBadgesUi::badge(const char *name) const {
    return m_ui.find(QString::fromLatin1(name), false);
}

void TestMachineBadgesUi::nothingWithoutEntries() {
    QVERIFY(show());
    setEntries({}, {}, {});
    QQuickItem *row = m_ui.find(u"badges"_s, false);
    QVERIFY(!row->isVisible());
    // A hidden item can keep an implicit width, so the zero is checked apart from the visibility.
    QCOMPARE(row->implicitWidth(), 0.0);
    // What follows the row stands where the row would be.
    QCOMPARE(m_ui.find(u"after"_s)->x(), 0.0);
    for (const char *name : badgeNames)
        QVERIFY(!badge(name)->isVisible());
}

void TestMachineBadgesUi::badgesInOrder_data() {
    QTest::addColumn<QStringList>("critical");
    QTest::addColumn<QStringList>("friction");
    QTest::addColumn<QStringList>("comfort");

    QTest::newRow("all three") << QStringList{u"Apply actual serial number"_s, u"Client deleted"_s}
                               << QStringList{u"Location missing"_s} << QStringList{u"Type deleted"_s};
    // One entry with line breaks in it: the count must be 1, since entries are counted and not
    // their lines.
    QTest::newRow("critical alone") << QStringList{u"Duplicates:\nAlpha – Acme Corp\nC9"_s} << QStringList()
                                    << QStringList();
    QTest::newRow("friction and comfort")
        << QStringList() << QStringList{u"Location deleted"_s} << QStringList{u"Type missing"_s};
    QTest::newRow("comfort alone") << QStringList() << QStringList() << QStringList{u"Type manquant"_s};
}

void TestMachineBadgesUi::badgesInOrder() {
    QFETCH(QStringList, critical);
    QFETCH(QStringList, friction);
    QFETCH(QStringList, comfort);
    QVERIFY(show());
    setEntries(critical, friction, comfort);
    QQuickItem *row = m_ui.find(u"badges"_s);
    QVERIFY(row);

    // The badges shown, left to right, 4 pixels apart; the row as wide as they are.
    const QStringList lists[] = {critical, friction, comfort};
    // The expected left edge of the next visible badge. For "friction and comfort" the hidden
    // critical badge adds nothing: friction stands at 0 and comfort at the friction badge's width
    // plus 4.
    qreal x = 0;
    int shown = 0;
    for (int level = 0; level < 3; ++level) {
        QQuickItem *item = badge(badgeNames[level]);
        QCOMPARE(item->isVisible(), !lists[level].isEmpty());
        if (lists[level].isEmpty())
            continue;
        QCOMPARE(item->property("count").toInt(), lists[level].size());
        QCOMPARE(item->property("level").toInt(), level);
        // The tooltip joins the entries with a comma and a space: the critical badge of "all
        // three" gives "Apply actual serial number, Client deleted".
        QCOMPARE(item->property("toolTip").toString(), lists[level].join(u", "_s));
        QCOMPARE(item->x(), x);
        x += item->width() + 4;
        ++shown;
    }
    // The loop adds a gap after the last badge too, hence the 4 taken off. Without any badge this
    // would expect -4, so every data row needs at least one entry.
    QCOMPARE(row->width(), x - 4);
    QCOMPARE(m_ui.find(u"after"_s)->x(), row->width());

    // Hovering each badge shows its entries.
    for (int level = 0; level < 3; ++level) {
        if (lists[level].isEmpty())
            continue;
        QQuickItem *item = badge(badgeNames[level]);
        hover(item);
        // The tooltip is searched below its own badge because the object name is the same for each
        // of them. It opens some time after the hover, so its state is polled.
        auto *toolTip = item->findChild<QObject *>(u"levelBadgeToolTip"_s);
        QTRY_VERIFY(toolTip->property("opened").toBool());
        QCOMPARE(toolTip->property("text").toString(), lists[level].join(u", "_s));
    }
    QVERIFY(shown > 0);
}

void TestMachineBadgesUi::looksInBothThemesAndLanguages() {
    const QString folder = UiFixture::screenshotFolder();
    // All three serials share the base SN-1, so the first machine has duplicates. Its client C9 is
    // not among the client IDs given to the context, which hold C1 alone. That makes the two
    // critical entries expected below.
    const std::vector<Machine> fleet{
        Machine{.serialNumber = u"SN-1:2"_s, .customerId = u"C9"_s},
        Machine{.serialNumber = u"SN-1:3"_s, .customerId = u"C1"_s, .machineTypeName = u"Alpha"_s},
        Machine{.serialNumber = u"SN-1"_s, .customerId = u"C9"_s},
    };
    const MachineBadgeContext context({u"C1"_s}, {u"Alpha"_s}, {u"site:kitchen"_s},
                                      {{u"C1"_s, u"Acme Corp"_s}}, fleet);
    // The entries are computed again in each pass because their texts come from the catalogue of
    // the language then active. A failed check inside the lambda leaves only that pass.
    QVERIFY(m_ui.forEachLook([&](bool dark, const QString &) {
        const AppLocalizations &catalogue = *Localization::instance()->app();
        const MachineBadgeEntries entries = machineBadgeEntries(fleet[0], catalogue, context);
        QCOMPARE(entries.critical.size(), 2); // the duplicates and the deleted client
        QVERIFY(show());
        setEntries(entries.critical, entries.friction, entries.comfort);
        hover(badge("criticalBadge"));
        QTRY_VERIFY(badge("criticalBadge")
                        ->findChild<QObject *>(u"levelBadgeToolTip"_s)
                        ->property("opened")
                        .toBool());
        QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
        QTest::qWait(400); // the tooltip's fade settles
        // Theme and locale are both part of the name, so no pass overwrites the picture of
        // another.
        const QString name = u"machine-badges-"_s + (dark ? u"dark"_s : u"light"_s) + u'-' +
                             Localization::instance()->localeName() + u".png"_s;
        QVERIFY(m_ui.window()->grabWindow().save(folder + u'/' + name));
        qInfo().noquote() << "Screenshot:" << folder + u'/' + name;
    }));
}

// A real window needs a GUI application object, which QTEST_MAIN creates.
QTEST_MAIN(TestMachineBadgesUi)
#include "tst_machine_badges_ui.moc"
