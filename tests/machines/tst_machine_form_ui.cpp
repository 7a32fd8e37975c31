// The machine form's two screens in real windows under Xvfb, driven with the mouse and the
// keyboard against a loopback main server: a new machine with a temporary serial, a machine
// with deleted references and the question before saving it, the pending serial applied, the
// way out with Escape, the routed page, a failed load; photographed in both themes and both
// languages into ZELK_SCREENSHOT_DIR.

#include "app.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/machines/models/machine_value.h"
#include "l10n/localization.h"
#include "machine_server_data.h"
#include "snackbar_log.h"
#include "ui_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The content screen at index 10 as the workspace gives it its navigation.
const QByteArray contentWindowQml = Ui::formHost("MachineFormContent", 900, 820);

// The window of the app: the navigation stack following Navigator.
const QByteArray stackWindowQml = Ui::navigatorHost(900, 820);

// Builds a machine with just the fields these tests need. Type and location stay unset unless
// given, which differs from an empty string: an unset location still goes out as "" when the form
// updates the machine. Tests that need a pending serial add it to the returned value.
Machine machine(const QString &serial, const QString &customerId,
                std::optional<QString> typeId = std::nullopt,
                std::optional<QString> location = std::nullopt) {
    Machine m;
    m.serialNumber = serial;
    m.customerId = customerId;
    m.machineTypeId = std::move(typeId);
    m.siteLocation = std::move(location);
    return m;
}

// A serial the form takes as temporary: a machine carrying it opens with the serial switch off and
// the field disabled, while "SN-1" opens with the field enabled.
const QString temporary = u"uid:mt-default:generic:default"_s;

} // namespace

// Drives the machine form from outside. Each test opens a window through show(), finds items by
// object name, acts with mouse and keys, then checks what is drawn, how often the form asked to go
// back and which requests reached the server. The fixture and the served data are shared by the
// tests and renewed in init(), so a test must not count on what an earlier one left.
class TestMachineFormUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object. The style has to be in the
    // environment by then, because Qt Quick Controls picks its style once, when it is first
    // loaded.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newMachineWithATemporarySerial();
    void deletedReferencesAskBeforeSaving();
    void pendingSerialApplied();
    void escapeAsksOnlyWhenSomethingChanged();
    void routedPageClosesOnSave();
    void failedLoadLeavesAnEmptyForm();
    void looksInBothThemesAndLanguages();

private:
    // The properties are handed to the host window. An "argument" holding a MachineValue opens the
    // form in edit mode, none opens it for a new machine. Callers check the returned pointer
    // before using the window.
    QQuickWindow *show(const QByteArray &qml, const QVariantMap &properties = {});
    // Opens the dropdown of that name and picks its entry at index.
    void choose(const QString &dropdown, int index);
    // Gives the text the closed dropdown displays, or "<no field>" when no such dropdown is found,
    // so a comparison then fails with a readable message instead of reading through a null
    // pointer.
    QString shownEntry(const QString &dropdown);
    void shoot(const QString &scene);

    UiFixture m_ui;
    MachineServerData m_data;
};

// The fixture is started first, then the routes are set. Navigator is a singleton that outlives
// this object, so cleanupTestCase() empties its routes again.
void TestMachineFormUi::initTestCase() {
    // The device has no key: the form's requests go without one.
    QVERIFY(m_ui.start({.apiKey = QString()}));
    // The tests outside forEachLook() expect to begin in the light theme; a dark start is reported
    // here, before any test runs.
    QVERIFY(!AppTheme::instance()->isDark());
    Navigator::instance()->setRoutes(ZelkFleetApp::routes());
}

// Runs before each test. The data object is replaced as a whole, then filled, then served, so
// every test begins with the same three lists.
void TestMachineFormUi::init() {
    m_ui.beginTest();
    m_data = MachineServerData();
    // The order decides the indexes given to choose(). Deleted entries are not offered for a new
    // machine, so there 0 is Acme and 1 is Beta, although "gone" stands between them here.
    m_data.clients = {MachineServerData::client(u"acme"_s, u"Acme"_s),
                      MachineServerData::client(u"gone"_s, u"Gone Ltd"_s, true),
                      MachineServerData::client(u"beta"_s, u"Beta"_s)};
    // The type dropdown puts "None" first and leaves the deleted type out for a new machine: 0 is
    // None, 1 Espresso and 2 Grinder.
    m_data.machineTypes = {MachineServerData::machineType(u"mt-espresso"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-old"_s, u"Old type"_s, true),
                           MachineServerData::machineType(u"mt-grinder"_s, u"Grinder"_s)};
    // One location belongs to Acme, the other two are generic. With Acme chosen the menu starts
    // None, Acme hall; the hall is not kept for Beta. The deleted Attic is generic, so a change of
    // client does not drop it.
    m_data.siteLocations = {MachineServerData::location(u"site:acme:hall"_s, u"Acme hall"_s, u"acme"_s),
                            MachineServerData::location(u"site:kitchen"_s, u"Kitchen"_s),
                            MachineServerData::location(u"site:attic"_s, u"Attic"_s, QString(), true)};
    m_data.serve(m_ui.server(), "/api");
}

void TestMachineFormUi::cleanup() {
    m_ui.endTest();
}

void TestMachineFormUi::cleanupTestCase() {
    Navigator::instance()->setRoutes({});
    m_ui.finish();
}

QQuickWindow *TestMachineFormUi::show(const QByteArray &qml, const QVariantMap &properties) {
    return m_ui.show(qml, properties);
}

// Works on the real popup, so the entry is picked as a user would pick it. The checks return from
// this helper alone, not from the calling test; callers therefore compare shownEntry() afterwards
// where the chosen entry matters.
void TestMachineFormUi::choose(const QString &dropdown, int index) {
    QQuickItem *field = m_ui.find(dropdown);
    QVERIFY(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QVERIFY(popup);
    QVERIFY(m_ui.click(dropdown));
    // A popup counts as opened once its enter transition has ended, so the click below meets rows
    // that no longer move.
    QTRY_VERIFY(popup->property("opened").toBool());
    QVERIFY(m_ui.click(u"dropdownItem_"_s + QString::number(index)));
    // A popup stays visible until its exit transition has ended. Waiting for that keeps the next
    // click of the test from landing on a closing menu.
    QTRY_VERIFY(!popup->property("visible").toBool());
}

QString TestMachineFormUi::shownEntry(const QString &dropdown) {
    QQuickItem *field = m_ui.find(dropdown);
    return field ? field->property("displayText").toString() : u"<no field>"_s;
}

// Wraps the fixture's result in a check, so a picture that could not be taken fails the test.
void TestMachineFormUi::shoot(const QString &scene) {
    QVERIFY(m_ui.shoot(scene));
}

// Goes through one whole creation in a single window: the empty form, a refused save, the switch
// between a known and a temporary serial, the dependent dropdowns, then the save. The steps build
// on each other, so moving one changes what the later ones find.
void TestMachineFormUi::newMachineWithATemporarySerial() {
    QQuickWindow *window = show(contentWindowQml);
    QVERIFY(window);
    QCOMPARE(m_ui.text(u"headerTitle"_s), u"New machine"_s);
    // The header is compared at once, but the form is waited for, because it can appear later than
    // its header.
    QTRY_VERIFY(m_ui.find(u"machineForm"_s));
    QCOMPARE(m_ui.find(u"formBackButton"_s)->property("toolTip").toString(), u"Cancel (Esc)"_s);
    QVERIFY(!m_ui.find(u"pendingSerialBanner"_s));
    QQuickItem *serial = m_ui.find(u"serialNumberField"_s);
    QTRY_VERIFY(serial->hasActiveFocus());
    QCOMPARE(m_ui.text(u"switchTileTitle"_s), u"Serial number known"_s);
    QCOMPARE(m_ui.text(u"switchTileSubtitle"_s), u"Enter serial number"_s);
    QCOMPARE(serial->property("placeholderText").toString(), u"E.g.: SN-001234"_s);
    QCOMPARE(m_ui.find(u"machineFormSaveButton"_s)->property("text").toString(), u"Create"_s);

    // Create with nothing: both fields say what they need, nothing is sent.
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    // Waiting for the first error is enough: both are expected from the same press, so the
    // client's error is compared directly.
    QTRY_COMPARE(serial->property("errorText").toString(), u"Serial number is required"_s);
    QCOMPARE(m_ui.find(u"clientDropdown"_s)->property("errorText").toString(), u"Client is required"_s);

    // A serial typed, then the switch off: the field keeps it but is disabled, with its hint.
    QVERIFY(m_ui.click(u"serialNumberField"_s));
    // The press on Create may have taken the focus away, and typed keys go to the focused item, so
    // the text is sent only after the field has the focus again.
    QTRY_VERIFY(serial->hasActiveFocus());
    m_ui.typeText(u"SN-9"_s);
    // Typing clears the error without another press on Create.
    QTRY_COMPARE(serial->property("errorText").toString(), QString());
    QVERIFY(m_ui.click(u"serialKnownSwitch"_s));
    QTRY_COMPARE(m_ui.text(u"switchTileSubtitle"_s), u"A temporary serial will be generated"_s);
    QVERIFY(!serial->isEnabled());
    QCOMPARE(serial->property("text").toString(), u"SN-9"_s);
    // The hint is drawn below the disabled field, readable on the page, in both languages.
    QQuickItem *hint = serial->findChild<QQuickItem *>(u"textFieldSupportingText"_s);
    // The pointer is tested first, since findChild() returns null when nothing matches. The height
    // is checked too, because an item can be visible and still take no room.
    QVERIFY(hint && hint->isVisible() && hint->height() > 0);
    QCOMPARE(hint->property("text").toString(), u"Will be generated automatically"_s);
    // Plain text means that characters which look like markup are shown as they are.
    QCOMPARE(hint->property("textFormat").toInt(), int(Qt::PlainText));
    // The hint lies outside the field's container, so its colour is measured against the page's
    // surface colour.
    const QColor page = AppTheme::instance()->current().colors.surface;
    QVERIFY2(Ui::contrast(hint->property("color").value<QColor>(), page) >= 4.5,
             qPrintable(hint->property("color").value<QColor>().name()));
    // Below the container, within the field's height: the next field comes after it.
    QVERIFY(QQuickTest::qWaitForPolish(window));
    // Both rectangles are mapped to the scene because the hint is nested in the field and its own
    // coordinates start elsewhere. With a field top of 200 and a labelRoom of 8, the hint must
    // start at 264 or lower. The half pixel at the bottom allows for rounding in the layout.
    const QRectF field = serial->mapRectToScene(QRectF(0, 0, serial->width(), serial->height()));
    const QRectF below = hint->mapRectToScene(QRectF(0, 0, hint->width(), hint->height()));
    QVERIFY2(
        below.top() >= field.top() + serial->property("labelRoom").toReal() + 56 &&
            below.bottom() <= field.bottom() + 0.5,
        qPrintable(
            u"%1-%2 in %3-%4"_s.arg(below.top()).arg(below.bottom()).arg(field.top()).arg(field.bottom())));
    // The language changes while the form is open and the hint is compared without waiting, so the
    // text has to follow at once. English is put back because the rest of the test compares
    // English texts.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(hint->property("text").toString(), u"Sera généré automatiquement"_s);
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});

    // The client, then one of its locations: the client's own come with the generic ones.
    choose(u"clientDropdown"_s, 0);
    QCOMPARE(shownEntry(u"clientDropdown"_s), u"Acme"_s);
    QCOMPARE(m_ui.find(u"clientDropdown"_s)->property("errorText").toString(), QString());
    QCOMPARE(shownEntry(u"siteLocationDropdown"_s), u"None"_s);
    // Index 0 is "None" in this menu, so 1 is the first real location, the one that belongs to
    // Acme.
    choose(u"siteLocationDropdown"_s, 1);
    QCOMPARE(shownEntry(u"siteLocationDropdown"_s), u"Acme hall"_s);
    // Another client drops that location.
    choose(u"clientDropdown"_s, 1);
    QCOMPARE(shownEntry(u"clientDropdown"_s), u"Beta"_s);
    QTRY_COMPARE(shownEntry(u"siteLocationDropdown"_s), u"None"_s);
    // Going back to Acme does not bring its location back, so the location is picked again before
    // saving.
    choose(u"clientDropdown"_s, 0);
    choose(u"siteLocationDropdown"_s, 1);
    choose(u"machineTypeDropdown"_s, 2);
    QCOMPARE(shownEntry(u"machineTypeDropdown"_s), u"Grinder"_s);

    // Declared before the press, so that the message shown by the save is recorded.
    SnackbarLog log;
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    // The host window counts the form's requests to go back in "backs". A successful save asks
    // once.
    QTRY_COMPARE(window->property("backs").toInt(), 1);
    const auto posts = m_ui.server().requestsTo("POST", "/api/admin/machines");
    // Exactly one POST for the whole test: this also shows that the first press on Create, with
    // both fields empty, sent nothing.
    QCOMPARE(posts.size(), 1);
    // There is no serial_number although the disabled field still holds "SN-9": with the switch
    // off, the typed text is not sent and the choice is left to the server.
    QCOMPARE(
        posts[0].body,
        QByteArray(
            R"({"customer_id":"acme","machine_type_id":"mt-grinder","site_location":"site:acme:hall"})"));
    QTRY_COMPARE(log.messages, QStringList{u"Machine created"_s});
}

// Opens a machine whose client, type and location are all deleted, checks how each is marked, then
// saves three times: the first two questions are dismissed, the third is accepted after the client
// has been replaced.
void TestMachineFormUi::deletedReferencesAskBeforeSaving() {
    QQuickWindow *window =
        show(contentWindowQml, {{u"argument"_s, QVariant::fromValue(MachineValue(machine(
                                                    u"SN-1"_s, u"gone"_s, u"mt-old"_s, u"site:attic"_s)))}});
    QVERIFY(window);
    QCOMPARE(m_ui.text(u"headerTitle"_s), u"Edit machine"_s);
    QTRY_VERIFY(m_ui.find(u"deletedClientLabel"_s));
    // The deleted items are chosen, struck through, with their names below.
    QCOMPARE(shownEntry(u"clientDropdown"_s), u"Gone Ltd"_s);
    QCOMPARE(Ui::descendant(m_ui.find(u"clientDropdown"_s), u"dropdownEntryText"_s)
                 ->property("font")
                 .value<QFont>()
                 .strikeOut(),
             true);
    QCOMPARE(Ui::descendant(m_ui.find(u"deletedClientLabel"_s), u"dependencyLabelText"_s)
                 ->property("text")
                 .toString(),
             u"Gone Ltd"_s);
    QCOMPARE(Ui::descendant(m_ui.find(u"deletedMachineTypeLabel"_s), u"dependencyLabelText"_s)
                 ->property("text")
                 .toString(),
             u"Old type"_s);
    QCOMPARE(Ui::descendant(m_ui.find(u"deletedSiteLocationLabel"_s), u"dependencyLabelText"_s)
                 ->property("text")
                 .toString(),
             u"Attic"_s);
    // Each of them marks its field with its badge's text; the real serial is not marked.
    const auto mark = [&](const QString &name) {
        QQuickItem *item = m_ui.find(name, false);
        return item && item->isVisible()
                   ? Ui::descendant(item, u"levelBadgeCount"_s)->property("text").toString()
                   : QString();
    };
    QCOMPARE(mark(u"clientMark"_s), u"Client deleted"_s);
    QCOMPARE(mark(u"machineTypeMark"_s), u"Type deleted"_s);
    QCOMPARE(mark(u"siteLocationMark"_s), u"Location deleted"_s);
    QCOMPARE(mark(u"serialMark"_s), QString());
    QVERIFY(m_ui.find(u"serialNumberField"_s)->isEnabled());
    QCOMPARE(m_ui.find(u"machineFormSaveButton"_s)->property("text").toString(), u"Update"_s);

    // Cancel, then Escape: nothing saved, the form stays.
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    QCOMPARE(m_ui.text(u"dialogTitle"_s), u"Deleted references"_s);
    // One line for each deleted reference, in the order client, type, location. The star after
    // "Client" is part of the expected label.
    QCOMPARE(m_ui.text(u"deletedReferencesText"_s),
             u"This machine references deleted items:\n• Client *: Gone Ltd (deleted)\n"
             u"• Machine Type: Old type (deleted)\n• Location: Attic (deleted)"_s);
    QCOMPARE(m_ui.text(u"saveAnywayButton"_s), u"Save anyway"_s);
    QVERIFY(m_ui.click(u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    // That something is not sent cannot be waited for, so a wrongly sent PUT gets a short time to
    // arrive before the requests are looked at.
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-1").isEmpty());
    // Escape went to the dialog alone: the form behind it did not ask to go back.
    QCOMPARE(window->property("backs").toInt(), 0);

    // Another client: its label goes; "Save anyway" saves.
    choose(u"clientDropdown"_s, 0);
    QTRY_VERIFY(!m_ui.find(u"deletedClientLabel"_s));
    QCOMPARE(mark(u"clientMark"_s), QString());
    QCOMPARE(mark(u"machineTypeMark"_s), u"Type deleted"_s);
    // The deleted location was generic: it stays chosen.
    QCOMPARE(shownEntry(u"siteLocationDropdown"_s), u"Attic"_s);
    SnackbarLog log;
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    // The client is no longer deleted, so its line is gone; the two references that remain are
    // enough to ask again.
    QCOMPARE(m_ui.text(u"deletedReferencesText"_s),
             u"This machine references deleted items:\n• Machine Type: Old type (deleted)\n"
             u"• Location: Attic (deleted)"_s);
    QVERIFY(m_ui.click(u"saveAnywayButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 1);
    // The deleted type and location are sent with their ids unchanged. The serial was not edited,
    // so the body has no serial_number and the path alone names the machine.
    QCOMPARE(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-1")[0].body,
             QByteArray(R"({"customer_id":"acme","machine_type_id":"mt-old","site_location":"site:attic"})"));
    QTRY_COMPARE(log.messages, QStringList{u"Machine updated"_s});
}

// A machine with a temporary serial for which the real one has been reported. Applying it fills
// the field and turns the switch on; the new serial is then saved with the ordinary Update.
void TestMachineFormUi::pendingSerialApplied() {
    Machine reported = machine(temporary, u"acme"_s, u"mt-espresso"_s);
    reported.pendingSerial = u"SN-555"_s;
    QQuickWindow *window =
        show(contentWindowQml, {{u"argument"_s, QVariant::fromValue(MachineValue(reported))}});
    QVERIFY(window);
    QTRY_VERIFY(m_ui.find(u"pendingSerialBanner"_s));
    QCOMPARE(m_ui.text(u"pendingSerialText"_s), u"Pending serial: SN-555"_s);
    QQuickItem *serial = m_ui.find(u"serialNumberField"_s);
    // The temporary serial is shown but cannot be edited while the switch is off.
    QVERIFY(!serial->isEnabled());
    QCOMPARE(serial->property("text").toString(), temporary);
    QCOMPARE(m_ui.text(u"switchTileSubtitle"_s), u"A temporary serial will be generated"_s);

    QVERIFY(m_ui.click(u"applyPendingSerialButton"_s));
    QTRY_VERIFY(serial->isEnabled());
    QCOMPARE(serial->property("text").toString(), u"SN-555"_s);
    QCOMPARE(m_ui.text(u"switchTileSubtitle"_s), u"Enter serial number"_s);
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 1);
    // The path still carries the old serial, by which the server knows the machine, and the body
    // carries the new one. The location was never set and is sent as an empty string.
    QCOMPARE(
        m_ui.server().requestsTo("PUT", "/api/admin/machines/uid:mt-default:generic:default")[0].body,
        QByteArray(
            R"({"serial_number":"SN-555","customer_id":"acme","machine_type_id":"mt-espresso","site_location":""})"));
}

void TestMachineFormUi::escapeAsksOnlyWhenSomethingChanged() {
    QQuickWindow *window =
        show(contentWindowQml,
             {{u"argument"_s,
               QVariant::fromValue(MachineValue(machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s)))}});
    QVERIFY(window);
    QTRY_VERIFY(m_ui.find(u"machineForm"_s));
    // Escape on an open menu closes the menu only.
    QObject *menu = m_ui.find(u"clientDropdown"_s)->property("popup").value<QObject *>();
    QVERIFY(m_ui.click(u"clientDropdown"_s));
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    QCOMPARE(window->property("backs").toInt(), 0);

    // Unchanged: Escape, the back arrow and Cancel leave at once.
    QTest::keyClick(window, Qt::Key_Escape);
    // The host only counts the requests to go back and keeps the form open, so the three ways out
    // can be tried one after another in the same window, each adding one.
    QCOMPARE(window->property("backs").toInt(), 1);
    QVERIFY(m_ui.click(u"formBackButton"_s));
    QCOMPARE(window->property("backs").toInt(), 2);
    QVERIFY(m_ui.click(u"machineFormCancelButton"_s));
    QCOMPARE(window->property("backs").toInt(), 3);

    // Changed: Escape asks with the client form's words; Cancel keeps, Discard leaves.
    choose(u"machineTypeDropdown"_s, 0);
    QCOMPARE(shownEntry(u"machineTypeDropdown"_s), u"None"_s);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardFormDialog"_s));
    QCOMPARE(m_ui.text(u"dialogTitle"_s), u"Discard changes?"_s);
    QCOMPARE(m_ui.text(u"confirmText"_s), u"What you typed in the form will be lost."_s);
    QVERIFY(m_ui.click(u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(window, u"discardFormDialog"_s));
    // Still 3: neither the first Escape nor the cancelled question asked to go back.
    QCOMPARE(window->property("backs").toInt(), 3);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardFormDialog"_s));
    QVERIFY(m_ui.click(u"confirmButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 4);
    // None of the four ways out saved anything, the discarded change included.
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-1").isEmpty());
}

// The form as a page of the app: here a save has to take the page off Navigator's stack, not just
// raise a counter.
void TestMachineFormUi::routedPageClosesOnSave() {
    QQuickWindow *window = show(stackWindowQml);
    QVERIFY(window);
    // A page below the edited one, so that closing the form has something to return to and the
    // stack can be compared.
    Navigator::instance()->replaceAll(u"/machines/new"_s);
    QTRY_COMPARE(m_ui.text(u"headerTitle"_s), u"New machine"_s);
    Navigator::instance()->push(u"/machines/edit"_s,
                                QVariant::fromValue(MachineValue(machine(u"SN-7"_s, u"beta"_s))));
    QTRY_COMPARE(m_ui.text(u"headerTitle"_s), u"Edit machine"_s);
    // The client's name needs the loaded list, so seeing it means the form is ready for the press
    // on Update; the title alone does not tell that.
    QTRY_COMPARE(shownEntry(u"clientDropdown"_s), u"Beta"_s);
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/machines/new"_s});
    QCOMPARE(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-7")[0].body,
             QByteArray(R"({"customer_id":"beta","machine_type_id":"","site_location":""})"));
    QTRY_COMPARE(m_ui.text(u"headerTitle"_s), u"New machine"_s);

    // Cancel closes the page without saving.
    Navigator::instance()->push(u"/machines/edit"_s,
                                QVariant::fromValue(MachineValue(machine(u"SN-8"_s, u"beta"_s))));
    QTRY_COMPARE(m_ui.text(u"headerTitle"_s), u"Edit machine"_s);
    QTRY_VERIFY(m_ui.find(u"machineFormCancelButton"_s));
    QVERIFY(m_ui.click(u"machineFormCancelButton"_s));
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/machines/new"_s});
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-8").isEmpty());
}

void TestMachineFormUi::failedLoadLeavesAnEmptyForm() {
    // Set after init() has served the normal data and before the window is shown, so the form's
    // first load already meets the 503.
    m_ui.server().on("GET", "/api/enums/export", TestServer::Reply::json(503, R"({"error":"maintenance"})"));
    SnackbarLog log;
    QQuickWindow *window = show(contentWindowQml);
    QVERIFY(window);
    // A single message made of the status and the server's error text, even though the form still
    // opens.
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 503 - maintenance"_s});
    QTRY_VERIFY(m_ui.find(u"machineForm"_s));
    QVERIFY(!m_ui.find(u"loadingIndicator"_s));
    // The client is required, so its list has no "None" and is empty here, while the type list
    // keeps that one entry.
    QCOMPARE(m_ui.find(u"clientDropdown"_s)->property("count").toInt(), 0);
    QCOMPARE(m_ui.find(u"machineTypeDropdown"_s)->property("count").toInt(), 1); // "None"
    // The failed load takes two requests in all; a retry added to the loading would show here as a
    // larger number.
    QCOMPARE(m_ui.server().requests().size(), 2);
}

// Checks contrast, cut texts and pictures in each look for two states of the form. The callbacks
// read the colours anew each time, because the theme changes between two calls.
void TestMachineFormUi::looksInBothThemesAndLanguages() {
    const auto colorOf = [](const QQuickItem *item) { return item->property("color").value<QColor>(); };
    // Collects the texts of the window that do not fit and fails with their list, one to a line,
    // so the message names them.
    const auto checkWhole = [this] {
        const QStringList cut = Ui::cutTexts(m_ui.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    };

    // A new machine, switched off, its client chosen.
    QVERIFY(show(contentWindowQml));
    QTRY_VERIFY(m_ui.find(u"machineForm"_s));
    QVERIFY(m_ui.click(u"serialKnownSwitch"_s));
    choose(u"clientDropdown"_s, 0);
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // The switch's subtitle and the hint under the disabled field read on the page.
        const QColor page = AppTheme::instance()->current().colors.surface;
        QQuickItem *hint =
            m_ui.find(u"serialNumberField"_s)->findChild<QQuickItem *>(u"textFieldSupportingText"_s);
        QVERIFY(hint && hint->isVisible());
        QVERIFY2(Ui::contrast(colorOf(hint), page) >= 4.5, qPrintable(colorOf(hint).name()));
        QVERIFY(Ui::contrast(colorOf(m_ui.find(u"switchTileSubtitle"_s)), page) >= 4.5);
        checkWhole();
        shoot(u"machine-form-new"_s);
    }));
    // The first window is closed before the second state is shown, so the lookups by name cannot
    // find items of the old form.
    m_ui.closeWindow();

    // A machine with a pending serial and deleted references, the location menu open, then
    // the question before saving.
    Machine reported = machine(temporary, u"gone"_s, u"mt-old"_s, u"site:attic"_s);
    reported.pendingSerial = u"SN-555"_s;
    QQuickWindow *window =
        show(contentWindowQml, {{u"argument"_s, QVariant::fromValue(MachineValue(reported))}});
    QVERIFY(window);
    QTRY_VERIFY(m_ui.find(u"deletedClientLabel"_s));
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        const ColorScheme colors = AppTheme::instance()->current().colors;
        // The banner's text and its button on the banner; the deleted names on the page.
        const QColor banner = colorOf(m_ui.find(u"pendingSerialBanner"_s));
        QVERIFY(Ui::contrast(colorOf(m_ui.find(u"pendingSerialText"_s)), banner) >= 4.5);
        QQuickItem *apply = m_ui.find(u"applyPendingSerialButton"_s);
        QVERIFY(Ui::contrast(colorOf(Ui::descendant(apply, u"buttonLabel"_s)), banner) >= 4.5);
        for (const QString &label :
             {u"deletedClientLabel"_s, u"deletedMachineTypeLabel"_s, u"deletedSiteLocationLabel"_s}) {
            QQuickItem *name = Ui::descendant(m_ui.find(label), u"dependencyLabelText"_s);
            QVERIFY(name);
            QVERIFY2(Ui::contrast(colorOf(name), colors.surface) >= 4.5,
                     qPrintable(label + u": "_s + colorOf(name).name()));
        }
        checkWhole();
        shoot(u"machine-form-edit"_s);

        QObject *menu = m_ui.find(u"siteLocationDropdown"_s)->property("popup").value<QObject *>();
        QVERIFY(m_ui.click(u"siteLocationDropdown"_s));
        QTRY_VERIFY(menu->property("opened").toBool());
        // Every entry of the menu reads on its surface, the struck-through deleted one too.
        for (const QString &entry : {u"dropdownItem_0"_s, u"dropdownItem_1"_s, u"dropdownItem_2"_s}) {
            QTRY_VERIFY2(m_ui.find(entry), qPrintable(entry)); // the menu's rows are made as it lays out
            QQuickItem *text = Ui::descendant(m_ui.find(entry), u"dropdownEntryText"_s);
            QVERIFY2(text, qPrintable(entry));
            QVERIFY2(Ui::contrast(colorOf(text), colors.surfaceContainer) >= 4.5,
                     qPrintable(entry + u": "_s + colorOf(text).name()));
        }
        checkWhole();
        shoot(u"machine-form-locations"_s);
        // The menu, and further down the dialog, are closed again within the callback: the next
        // look starts from the same plain form.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());

        QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
        QTRY_VERIFY(Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
        // The question's four lines whole, inside the dialog, readable on its surface.
        QQuickItem *question = m_ui.find(u"deletedReferencesText"_s);
        QVERIFY(question);
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // The heading and three references make four lines. A fifth would mean that one of them
        // wrapped.
        QCOMPARE(question->property("lineCount").toInt(), 4);
        QVERIFY(Ui::contrast(colorOf(question), colors.surfaceContainerHigh) >= 4.5);
        // A dialog is a popup and not an item, so it is looked up as a plain object. The parent of
        // its content item is the box that is drawn, and the question has to lie inside that box.
        auto *dialog = m_ui.findObject<QObject>(u"deletedReferencesDialog"_s);
        QQuickItem *box = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
        const QRectF inBox = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        QVERIFY(
            inBox.contains(question->mapRectToScene(QRectF(0, 0, question->width(), question->height()))));
        checkWhole();
        shoot(u"machine-form-deleted-references"_s);
        QVERIFY(m_ui.click(u"cancelButton"_s));
        QTRY_VERIFY(!Ui::dialogOpen(window, u"deletedReferencesDialog"_s));
    }));
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestMachineFormUi)
#include "tst_machine_form_ui.moc"
