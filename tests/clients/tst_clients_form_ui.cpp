// The client form, its detail panel with the Locations and Signatories tabs, and the form's two
// screens, in real windows under Xvfb, driven with the mouse and the keyboard against a loopback
// main server; photographed in both themes and both languages.

#include "app.h"
#include "await_task.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/clients/controllers/client_form_state.h"
#include "features/clients/models/client_value.h"
#include "form_test_support.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The panel as the clients list shows it: beside nothing, with the form state the list owns.
const char *const panelWindowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: window
    required property ClientFormState form
    property var client: null
    property int closes: 0
    property int saves: 0
    property int changes: 0
    width: 640
    height: 780
    visible: true
    color: AppTheme.current.colors.surface

    // What the clients list does with the panel's form: close only when its guard allows.
    CloseGuard {
        id: guard
        saving: window.form.saving
        hasChanges: window.form.hasUnsavedInput
        onCloseAllowed: window.closes++
    }
    DiscardChangesGuard {
        guard: guard
        dialogObjectName: "discardPanelDialog"
        escapeEnabled: !panel.dialogOpen
    }
    ClientDetailPanel {
        id: panel
        anchors.fill: parent
        anchors.margins: 16
        client: window.client
        form: window.form
        closeGuard: guard
        onSaveRequested: window.saves++
        onDataChanged: window.changes++
    }
    Label {
        objectName: "outside"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        text: " "
        width: 16
        height: 16
    }
    Snackbar {}
}
)";

// The content screen at index 9 as the workspace gives it its navigation.
const QByteArray contentWindowQml = Ui::formHost("ClientFormContent", 900, 720);

// The window of the app: the navigation stack following Navigator.
const QByteArray stackWindowQml = Ui::navigatorHost(900, 720);

// The client under edit. Its ID matches the PUT answer that init registers. The whole-number
// latitude shows that a coordinate keeps its decimal (48.0, not 48), and the line break in the
// address has to survive the trip into the field and back out as JSON.
const Client acme{.customerId = u"acme-corporation"_s,
                  .name = u"Acme Corporation"_s,
                  .email = u"contact@acme.test"_s,
                  .address = u"1 rue de la Paix\n75002 Paris"_s,
                  .phoneNumber = u"+33 1 23 45 67 89"_s,
                  .latitude = 48.0,
                  .longitude = 2.3522,
                  .deletedAt = std::nullopt};

} // namespace

class TestClientFormUi : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object. The style has to be chosen
    // before Qt Quick Controls is first loaded; a later change would have no effect.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newClientDuplicateDisablesCreate();
    void escapeAsksOnlyWhenSomethingWasTyped();
    void locationsTab();
    void signatoriesTab();
    void aFailedTabLoadShowsTheFailure();
    void aTabHiddenWhileTheLanguageChangesFitsItsNewTexts();
    void aLongNameIsEditedAndSentWhole_data();
    void aLongNameIsEditedAndSentWhole();
    void contentScreenEditsAndGoesBack();
    void contentScreenKeepsTheTypedClientAfterALostCreate();
    void routedPageClosesOnSave();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show(const QByteArray &qml, const QVariantMap &properties = {});
    void typeInto(const QString &name, const QString &text);
    void shoot(const QString &scene);
    // Clicks the tab of that name and waits until its page shows.
    void openTab(const QString &tab, const QString &page);

    UiFixture m_ui;
    FakeClientData m_data;
    // Not deleted in this class: it is constructed with the engine as its argument, and cleanup
    // sets it to null right after the engine goes. Use it between init and cleanup.
    ClientFormState *m_form = nullptr;
};

void TestClientFormUi::initTestCase() {
    // The panel's server answers without a device key, as before a pairing.
    QVERIFY(m_ui.start({.apiKey = QString()}));
    QVERIFY(!AppTheme::instance()->isDark());
    Navigator::instance()->setRoutes(ZelkFleetApp::routes());
}

void TestClientFormUi::init() {
    m_ui.beginTest();
    m_data = FakeClientData();
    m_data.clients = {FakeClientData::client(u"acme-corporation"_s, u"Acme Corporation"_s),
                      FakeClientData::client(u"globex"_s, u"Globex"_s)};
    m_data.locations = {{u"acme:hall"_s, u"Main Hall"_s, u"acme-corporation"_s},
                        {u"acme:bar"_s, u"bar"_s, u"acme-corporation"_s},
                        {u"generic:kitchen"_s, u"Kitchen"_s, QString()}};
    m_data.signatories = {{u"jean"_s, u"Jean Dupont"_s, u"acme-corporation"_s},
                          {u"old"_s, u"Old Name"_s, u"acme-corporation"_s, true}};
    m_data.serve(m_ui.server(), "/api");
    m_ui.server().on("POST", "/api/admin/clients",
                     TestServer::Reply::json(201, R"({"customer_id":"initech"})"));
    m_ui.server().on("PUT", "/api/admin/clients/acme-corporation", TestServer::Reply::json(200, "{}"));
    // The form state the clients list owns for its panel; a new one for each test.
    m_form = new ClientFormState(this);
}

void TestClientFormUi::cleanup() {
    m_ui.endTest();
    delete m_form;
    m_form = nullptr;
}

void TestClientFormUi::cleanupTestCase() {
    Navigator::instance()->setRoutes({});
    m_ui.finish();
}

QQuickWindow *TestClientFormUi::show(const QByteArray &qml, const QVariantMap &properties) {
    return m_ui.show(qml, properties);
}

void TestClientFormUi::typeInto(const QString &name, const QString &text) {
    QVERIFY(m_ui.typeInto(name, text));
}

void TestClientFormUi::shoot(const QString &scene) {
    QVERIFY(m_ui.shoot(scene));
}

void TestClientFormUi::openTab(const QString &tab, const QString &page) {
    QVERIFY(m_ui.click(tab));
    QTRY_VERIFY(m_ui.find(page));
}

void TestClientFormUi::newClientDuplicateDisablesCreate() {
    m_form->setExistingClients({acme});
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)}});
    QVERIFY(window);
    QCOMPARE(Ui::text(window, u"panelTitle"_s), u"New client"_s);
    QVERIFY(!Ui::find(window, u"clientTabs"_s)); // no tabs for a new client
    QQuickItem *save = Ui::find(window, u"clientFormSaveButton"_s);
    QCOMPARE(save->property("text").toString(), u"Create"_s);
    QVERIFY(!save->isEnabled()); // empty name

    typeInto(u"clientNameField"_s, u"  Acme Corporation "_s);
    QTRY_COMPARE(Ui::text(window, u"textFieldError"_s),
                 uR"(A client "Acme Corporation" already exists with this identifier)"_s);
    QVERIFY(!save->isEnabled());

    // Another name: the message goes, Create can be pressed and asks the host to save.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(window, u"Initech"_s);
    QTRY_VERIFY(!Ui::find(window, u"textFieldError"_s));
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(m_form->name(), u"Initech"_s);
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QCOMPARE(window->property("saves").toInt(), 1);

    // While the host saves, the main button shows its progress and neither it, Cancel nor the
    // close button can be pressed, and Escape does nothing: the panel stays with its texts.
    m_ui.server().on("POST", "/api/admin/clients",
                     TestServer::Reply::json(201, R"({"customer_id":"initech"})", 500));
    QCoro::Task<std::optional<QString>> saving = m_form->save(m_ui.api(), {});
    QTRY_VERIFY(Ui::find(window, u"buttonProgress"_s));
    QVERIFY(!save->isEnabled());
    QVERIFY(!Ui::find(window, u"clientFormCancelButton"_s)->isEnabled());
    QVERIFY(!Ui::find(window, u"panelCloseButton"_s)->isEnabled());
    QVERIFY(Ui::click(window, u"panelCloseButton"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QCOMPARE(window->property("closes").toInt(), 0);
    QCOMPARE(awaitTask(std::move(saving)), std::optional<QString>(u"Client created"_s));
    QTRY_VERIFY(!Ui::find(window, u"buttonProgress"_s));
    QTRY_VERIFY(Ui::find(window, u"panelCloseButton"_s)->isEnabled());
}

// The window just counts close requests and keeps the panel on screen, so one window serves for
// all rounds of Escape.
void TestClientFormUi::escapeAsksOnlyWhenSomethingWasTyped() {
    // Filling the form also sets what counts as untouched; Escape right after it finds nothing to
    // lose.
    m_form->fillFrom(acme);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    // Nothing typed: Escape closes at once.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(window->property("closes").toInt(), 1);
    QVERIFY(!Ui::dialogOpen(window, u"discardPanelDialog"_s));

    // Typed: Escape asks; Cancel (or Escape) keeps the text, Discard closes.
    typeInto(u"clientPhoneField"_s, u"0"_s);
    QVERIFY(m_form->hasUnsavedInput());
    const QString typed = m_form->phone();
    // The typed character joins the existing number instead of replacing it: the 17 characters of
    // Acme's phone number become 18.
    QCOMPARE(typed.size(), acme.phoneNumber->size() + 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QCOMPARE(Ui::text(window, u"confirmText"_s), u"What you typed in the panel will be lost."_s);
    QVERIFY(Ui::click(window, u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QCOMPARE(window->property("closes").toInt(), 1);
    QCOMPARE(m_form->phone(), typed);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QTest::keyClick(window, Qt::Key_Escape); // dismissed: no
    QTRY_VERIFY(!Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QCOMPARE(window->property("closes").toInt(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardPanelDialog"_s));
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    // The first Escape counted 1 and the confirmed discard makes it 2; the two dismissed questions
    // in between added nothing.
    QTRY_COMPARE(window->property("closes").toInt(), 2);
}

void TestClientFormUi::locationsTab() {
    m_form->fillFrom(acme);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    QCOMPARE(Ui::text(window, u"panelTitle"_s), u"Edit client"_s);
    QCOMPARE(Ui::find(window, u"clientFormSaveButton"_s)->property("text").toString(), u"Update"_s);
    // The counts of the tab badges: the client's own entries, not the generic or deleted ones.
    QQuickItem *tabs = Ui::find(window, u"clientTabs"_s);
    QVERIFY(tabs);
    QTRY_COMPARE(Ui::find(window, u"locationsTab"_s)->property("count").toInt(), 2);
    QTRY_COMPARE(Ui::find(window, u"signatoriesTab"_s)->property("count").toInt(), 1);
    QCOMPARE(Ui::find(window, u"informationTab"_s)->property("count").toInt(), 0);

    openTab(u"locationsTab"_s, u"locationsPage"_s);
    QTRY_VERIFY(Ui::find(window, u"entryCard_1"_s));
    SnackbarLog log;

    // Add with Enter: the list, the badge and the host follow.
    typeInto(u"newEntryField"_s, u" Terrace "_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(window->property("changes").toInt(), 1);
    QCOMPARE(m_ui.server().requestsTo("POST", "/api/admin/site-locations").size(), 1);
    QTRY_COMPARE(Ui::find(window, u"locationsTab"_s)->property("count").toInt(), 3);
    QTRY_COMPARE(log.messages, QStringList{u"Location added"_s});
    QCOMPARE(Ui::find(window, u"newEntryField"_s)->property("text").toString(), QString());

    // The same name in another case: refused, nothing sent.
    typeInto(u"newEntryField"_s, u"terrace"_s);
    QVERIFY(Ui::click(window, u"addEntryButton"_s));
    QTRY_COMPARE(log.messages.last(), u"This location already exists"_s);
    QCOMPARE(m_ui.server().requestsTo("POST", "/api/admin/site-locations").size(), 1);
    QCOMPARE(Ui::find(window, u"newEntryField"_s)->property("text").toString(), u"terrace"_s);

    // Rename by Enter: "bar" is the first card (sorted by name).
    QQuickItem *first = Ui::find(window, u"entryCard_0"_s);
    QVERIFY(first);
    QQuickItem *name = first->findChild<QQuickItem *>(u"entryNameField"_s);
    QCOMPARE(name->property("text").toString(), u"bar"_s);
    Ui::clickItem(window, name);
    QTRY_VERIFY(name->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(window, u"Bar counter"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(window->property("changes").toInt(), 2);
    const auto renames = m_ui.server().requestsTo("PUT", "/api/admin/site-locations/acme%3Abar");
    QCOMPARE(renames.size(), 1);
    QCOMPARE(renames[0].body, QByteArray(R"({"name":"Bar counter"})"));

    // Rename by clicking outside the field.
    QTRY_COMPARE(Ui::find(window, u"entryCard_1"_s)
                     ->findChild<QQuickItem *>(u"entryNameField"_s)
                     ->property("text")
                     .toString(),
                 u"Main Hall"_s);
    name = Ui::find(window, u"entryCard_1"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    Ui::clickItem(window, name, QPointF(name->width() - 4, name->height() / 2));
    QTRY_VERIFY(name->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_End);
    Ui::typeText(window, u" East"_s);
    QVERIFY(Ui::click(window, u"panelTitle"_s)); // outside the field, on no other control
    QTRY_VERIFY(!name->hasActiveFocus());
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", "/api/admin/site-locations/acme%3Ahall").size(), 1);
    QCOMPARE(m_ui.server().requestsTo("PUT", "/api/admin/site-locations/acme%3Ahall")[0].body,
             QByteArray(R"({"name":"Main Hall East"})"));
    QTRY_COMPARE(window->property("changes").toInt(), 3);
    QVERIFY(!log.messages.contains(u"Location renamed"_s));

    // Enter on a name left as it is sends nothing.
    QTRY_VERIFY(Ui::find(window, u"entryCard_1"_s));
    name = Ui::find(window, u"entryCard_1"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    Ui::clickItem(window, name);
    QTRY_VERIFY(name->hasActiveFocus());
    m_ui.server().clearLog();
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(100);
    QVERIFY(m_ui.server().requests().isEmpty());

    // Delete asks first: Cancel sends nothing, the red button deletes.
    QTRY_VERIFY(Ui::find(window, u"entryCard_0"_s));
    QQuickItem *deleteButton =
        Ui::find(window, u"entryCard_0"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s);
    Ui::clickItem(window, deleteButton);
    QTRY_VERIFY(Ui::dialogOpen(window, u"deleteEntryDialog"_s));
    QCOMPARE(Ui::text(window, u"confirmText"_s),
             uR"(Are you sure you want to delete the location "Bar counter"?)"_s);
    QCOMPARE(Ui::text(window, u"dialogTitle"_s), u"Confirm deletion"_s);
    QVERIFY(Ui::click(window, u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(window, u"deleteEntryDialog"_s));
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("DELETE", "/api/admin/site-locations/acme%3Abar").isEmpty());

    Ui::clickItem(window, deleteButton);
    QTRY_VERIFY(Ui::dialogOpen(window, u"deleteEntryDialog"_s));
    QCOMPARE(Ui::text(window, u"confirmButton"_s), u"Delete"_s);
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("DELETE", "/api/admin/site-locations/acme%3Abar").size(), 1);
    QTRY_COMPARE(window->property("changes").toInt(), 4);
    QTRY_COMPARE(Ui::find(window, u"locationsTab"_s)->property("count").toInt(), 2);
    QTRY_COMPARE(log.messages.last(), u"Location deleted"_s);
    QCOMPARE(window->property("closes").toInt(), 0);
}

void TestClientFormUi::signatoriesTab() {
    m_data.signatories.clear();
    m_form->fillFrom(acme);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    openTab(u"signatoriesTab"_s, u"signatoriesPage"_s);
    // Empty: its own words, and no count on the tab.
    QTRY_COMPARE(Ui::text(window, u"entriesEmptyText"_s), u"No signatories"_s);
    QCOMPARE(Ui::find(window, u"signatoriesTab"_s)->findChild<QQuickItem *>(u"tabCount"_s)->isVisible(),
             false);

    SnackbarLog log;
    typeInto(u"newEntryField"_s, u"John Doe"_s);
    QVERIFY(Ui::click(window, u"addEntryButton"_s));
    QTRY_COMPARE(window->property("changes").toInt(), 1);
    QCOMPARE(m_ui.server().requestsTo("POST", "/api/admin/signatories")[0].body,
             QByteArray(R"({"customer_id":"acme-corporation","name":"John Doe"})"));
    QTRY_VERIFY(Ui::find(window, u"signatoriesTab"_s)->findChild<QQuickItem *>(u"tabCount"_s)->isVisible());
    QTRY_COMPARE(log.messages, QStringList{u"Signatory added"_s});
    typeInto(u"newEntryField"_s, u"JOHN DOE"_s);
    QTest::keyClick(window, Qt::Key_Enter);
    QTRY_COMPARE(log.messages.last(), u"A signatory with this name already exists for this client"_s);
    QCOMPARE(m_ui.server().requestsTo("POST", "/api/admin/signatories").size(), 1);
}

void TestClientFormUi::aFailedTabLoadShowsTheFailure() {
    m_ui.server().on("GET", "/api/signatories/export",
                     TestServer::Reply::json(500, R"({"error":"Database down"})"));
    m_form->fillFrom(acme);
    SnackbarLog log;
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    // The snackbar tells, and the tab shows the failure, not "No signatories": the client has one.
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 500 - Database down"_s});
    openTab(u"signatoriesTab"_s, u"signatoriesPage"_s);
    QTRY_VERIFY(Ui::find(window, u"entriesLoadError"_s));
    QVERIFY(!Ui::find(window, u"entriesEmptyText"_s));
    QCOMPARE(Ui::text(window, u"errorViewMessage"_s), u"Error: ApiException: 500 - Database down"_s);
    // The other tab loaded its own list.
    QCOMPARE(Ui::find(window, u"locationsTab"_s)->property("count").toInt(), 2);

    // Retry loads the list again.
    m_data.serve(m_ui.server(), "/api");
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"entryCard_0"_s));
    QVERIFY(!Ui::find(window, u"entriesLoadError"_s));
    QCOMPARE(Ui::find(window, u"signatoriesTab"_s)->property("count").toInt(), 1);
}

// A tab's "Add" button is as wide as its label in the language in effect, also when the
// language changed while the tab was hidden: the panel made in French, its tabs seen in English,
// then French again while they are hidden.
void TestClientFormUi::aTabHiddenWhileTheLanguageChangesFitsItsNewTexts() {
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    m_form->fillFrom(acme);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    const QStringList tabs{u"locationsTab"_s, u"signatoriesTab"_s};
    const QStringList pages{u"locationsPage"_s, u"signatoriesPage"_s};
    // What is wrong with the input row of the page shown (its label cut, the field under the
    // button), or nothing.
    const auto addButtonProblem = [window](const QString &page) -> QString {
        QQuickTest::qWaitForPolish(window);
        QQuickItem *add = Ui::find(window, page)->findChild<QQuickItem *>(u"addEntryButton"_s);
        QQuickItem *field = Ui::find(window, page)->findChild<QQuickItem *>(u"newEntryField"_s);
        QQuickItem *label = add->findChild<QQuickItem *>(u"buttonLabel"_s);
        if (label->property("truncated").toBool() || add->width() < add->implicitWidth() - 1)
            return u"%1: \"%2\" cut, the button %3 wide for the %4 it asks"_s.arg(page)
                .arg(label->property("text").toString())
                .arg(add->width())
                .arg(add->implicitWidth());
        const qreal fieldEnd = field->mapToScene(QPointF(field->width(), 0)).x();
        const qreal buttonStart = add->mapToScene(QPointF(0, 0)).x();
        if (fieldEnd > buttonStart)
            return u"%1: the field ends at %2, under the button at %3"_s.arg(page).arg(fieldEnd).arg(
                buttonStart);
        return QString();
    };

    // Each language is set while the tabs are hidden behind the Information tab.
    for (const auto &[language, label] :
         {std::pair(u"en-GB"_s, u"Add"_s), std::pair(u"fr-FR"_s, u"Ajouter"_s)}) {
        openTab(u"informationTab"_s, u"informationPage"_s);
        Localization::instance()->setPreferredLanguages({language});
        for (int i = 0; i < tabs.size(); ++i) {
            openTab(tabs[i], pages[i]);
            QCOMPARE(Ui::find(window, pages[i])
                         ->findChild<QQuickItem *>(u"addEntryButton"_s)
                         ->property("text")
                         .toString(),
                     label);
            QCOMPARE(addButtonProblem(pages[i]), QString());
        }
    }
}

void TestClientFormUi::aLongNameIsEditedAndSentWhole_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("renamePath");
    QTest::newRow("locations") << u"locationsTab"_s << u"locationsPage"_s
                               << QByteArray("/api/admin/site-locations/long-entry");
    QTest::newRow("signatories") << u"signatoriesTab"_s << u"signatoriesPage"_s
                                 << QByteArray("/api/admin/signatories/long-entry");
}

void TestClientFormUi::aLongNameIsEditedAndSentWhole() {
    QFETCH(QString, tab);
    QFETCH(QString, page);
    QFETCH(QByteArray, renamePath);
    // Longer than what a card draws (500 characters): 602 letters and a last "Z".
    const QString longName = QString(602, u'N') + u'Z';
    m_data.locations.append({u"long-entry"_s, longName, u"acme-corporation"_s});
    m_data.signatories.append({u"long-entry"_s, longName, u"acme-corporation"_s});
    m_form->fillFrom(acme);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                                 {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    openTab(tab, page);
    QQuickItem *tabPage = Ui::find(window, page);
    // The card of the long name, among the items the tab's list made.
    const auto entryField = [tabPage, &longName]() -> QQuickItem * {
        const auto search = [&longName](auto &&self, QQuickItem *item) -> QQuickItem * {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName().startsWith(u"entryCard_"_s) &&
                    child->property("name").toString() == longName)
                    return child->findChild<QQuickItem *>(u"entryNameField"_s);
                if (QQuickItem *found = self(self, child))
                    return found;
            }
            return nullptr;
        };
        return search(search, tabPage);
    };
    QTRY_VERIFY(entryField());
    QQuickItem *field = entryField();
    const auto shown = [field] { return field->property("text").toString(); };
    // The list's background, under its cards: empty space of the tab.
    QQuickItem *list = tabPage->findChild<QQuickItem *>(u"entriesList"_s);
    const QPointF background(list->width() / 2, list->height() - 8);
    QVERIFY(field->mapToItem(list, QPointF(0, field->height())).y() < background.y());

    // Drawn bounded while not edited; taken, the whole name; left untouched by a click on the
    // list's background, nothing sent.
    QCOMPARE(shown().size(), 500);
    QVERIFY(shown().endsWith(u'…'));
    Ui::clickItem(window, field);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(shown(), longName);
    Ui::clickItem(window, list, background);
    QTRY_VERIFY(!field->hasActiveFocus());
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("PUT", renamePath).isEmpty());

    // Edited at its end and left by a click on the list's background: the whole name with the
    // edit is sent.
    Ui::clickItem(window, field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_End);
    Ui::typeText(window, u"X"_s);
    Ui::clickItem(window, list, background);
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", renamePath).size(), 1);
    QCOMPARE(QJsonDocument::fromJson(m_ui.server().requestsTo("PUT", renamePath)[0].body)
                 .object()
                 .value(u"name"_s)
                 .toString(),
             longName + u'X');
    QTRY_COMPARE(window->property("changes").toInt(), 1);
}

void TestClientFormUi::contentScreenEditsAndGoesBack() {
    QQuickWindow *window = show(contentWindowQml, {{u"argument"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"Edit client"_s);
    QCOMPARE(Ui::text(window, u"clientLatitudeField"_s), u"48.0"_s);
    QCOMPARE(Ui::text(window, u"clientAddressField"_s), u"1 rue de la Paix\n75002 Paris"_s);
    // The existing clients are loaded as the screen opens.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/api/clients/export").size(), 1);

    // Renamed to another client's name: refused; back to a free one: saved, then back.
    QQuickItem *name = Ui::find(window, u"clientNameField"_s);
    QTRY_VERIFY(name->hasActiveFocus()); // the name field has the focus as the form opens
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(window, u"Globex"_s);
    QTRY_COMPARE(Ui::text(window, u"textFieldError"_s),
                 uR"(A client "Globex" already exists with this identifier)"_s);
    QVERIFY(!Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(window, u"Acme Corp"_s);
    QTRY_VERIFY(Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    SnackbarLog log;
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 1);
    QCOMPARE(
        m_ui.server().requestsTo("PUT", "/api/admin/clients/acme-corporation")[0].body,
        QByteArray(
            R"({"name":"Acme Corp","email":"contact@acme.test","address":"1 rue de la Paix\n75002 Paris",)"
            R"("phone_number":"+33 1 23 45 67 89","latitude":48.0,"longitude":2.3522})"));
    QTRY_COMPARE(log.messages, QStringList{u"Client updated"_s});

    // What was saved is no longer unsaved: the back arrow and Cancel go back without asking.
    // Once something is typed again, Escape asks.
    QVERIFY(Ui::click(window, u"formBackButton"_s));
    QCOMPARE(window->property("backs").toInt(), 2);
    QVERIFY(Ui::click(window, u"clientFormCancelButton"_s));
    QCOMPARE(window->property("backs").toInt(), 3);
    QVERIFY(Ui::typeInto(window, u"clientPhoneField"_s, u"1"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(window, u"discardFormDialog"_s));
    QCOMPARE(Ui::text(window, u"confirmText"_s), u"What you typed in the form will be lost."_s);
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 4);
}

void TestClientFormUi::contentScreenKeepsTheTypedClientAfterALostCreate() {
    int posts = 0;
    m_ui.server().on("POST", "/api/admin/clients", [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"customer_id":"le-relais"})");
    });
    QQuickWindow *window = show(contentWindowQml);
    QVERIFY(window);
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"New client"_s);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/api/clients/export").size(), 1);
    typeInto(u"clientNameField"_s, u"Le Relais"_s);
    typeInto(u"clientAddressField"_s, u"3 quai Nord"_s);
    SnackbarLog log;
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_COMPARE(log.messages, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The existing clients load again; the screen stays with what was typed.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/api/clients/export").size(), 2);
    QCOMPARE(window->property("backs").toInt(), 0);
    QCOMPARE(Ui::text(window, u"clientNameField"_s), u"Le Relais"_s);
    QCOMPARE(Ui::text(window, u"clientAddressField"_s), u"3 quai Nord"_s);

    // Create again: the same key, then back.
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_COMPARE(window->property("backs").toInt(), 1);
    const QList<TestServer::Request> sent = m_ui.server().requestsTo("POST", "/api/admin/clients");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
}

void TestClientFormUi::routedPageClosesOnSave() {
    QQuickWindow *window = show(stackWindowQml);
    QVERIFY(window);
    Navigator::instance()->replaceAll(u"/clients/new"_s);
    QTRY_COMPARE(Ui::text(window, u"headerTitle"_s), u"New client"_s);
    Navigator::instance()->push(u"/clients/edit"_s, QVariant::fromValue(ClientValue(acme)));
    QTRY_COMPARE(Ui::text(window, u"headerTitle"_s), u"Edit client"_s);
    QCOMPARE(Navigator::instance()->stack(), (QStringList{u"/clients/new"_s, u"/clients/edit"_s}));
    QTRY_COMPARE(Ui::text(window, u"clientNameField"_s), u"Acme Corporation"_s);

    // Soft-deleted clients count in the routed page's duplicate check.
    m_data.clients.append(FakeClientData::client(u"initech"_s, u"Initech"_s, true));
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/clients/new"_s});
    QTRY_COMPARE(Ui::text(window, u"headerTitle"_s), u"New client"_s);
    QCOMPARE(m_ui.server().requestsTo("PUT", "/api/admin/clients/acme-corporation").size(), 1);

    // The new client's page loaded its clients when it opened: reopen it to see the deleted one.
    Navigator::instance()->replaceAll(u"/clients/new"_s);
    QTRY_VERIFY(Ui::find(window, u"clientNameField"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/api/clients/export").size(), 3);
    typeInto(u"clientNameField"_s, u"Initech"_s);
    QTRY_COMPARE(Ui::text(window, u"textFieldError"_s),
                 uR"(A client "Initech" already exists with this identifier)"_s);
}

void TestClientFormUi::looksInBothThemesAndLanguages() {
    const auto colorOf = [](const QObject *item) { return item->property("color").value<QColor>(); };
    const auto whole = [](const QQuickItem *item) { return item && !item->property("truncated").toBool(); };
    // The label of that button whole, at 4.5:1 on the button (an enabled one) or on the panel.
    const auto buttonReads = [&](QQuickItem *button) {
        QQuickItem *label = button ? button->findChild<QQuickItem *>(u"buttonLabel"_s) : nullptr;
        if (!whole(label))
            return false;
        const QColor container = button->property("shownContainerColor").value<QColor>();
        const QColor under = container.alpha() > 0 ? container : colorOf(m_ui.find(u"clientDetailPanel"_s));
        return !button->isEnabled() || Ui::contrast(colorOf(label), under) >= 4.5;
    };

    // The panel of a new client with a duplicate name.
    m_form->setExistingClients({acme});
    m_form->setName(u"Acme Corporation"_s);
    m_form->setLatitude(u"48,85"_s);
    QQuickWindow *window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)}});
    QVERIFY(window);
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // The window is kept across the looks: as the user sees it once laid out again.
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // The duplicate message under the name, in the panel's language, at 4.5:1 on the panel;
        // Create disabled.
        QQuickItem *error = m_ui.find(u"textFieldError"_s);
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(),
                 Localization::instance()->app()->clientDuplicate(u"Acme Corporation"_s));
        QVERIFY(Ui::contrast(colorOf(error), colorOf(m_ui.find(u"clientDetailPanel"_s))) >= 4.5);
        QVERIFY(whole(m_ui.find(u"panelTitle"_s)));
        QVERIFY(!m_ui.find(u"clientFormSaveButton"_s)->isEnabled());
        QVERIFY(buttonReads(m_ui.find(u"clientFormCancelButton"_s)));
        shoot(u"client-panel-new"_s);
    }));
    m_ui.closeWindow();

    // The panel of a client on its Locations tab, then its deletion question.
    m_form->fillFrom(acme);
    window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                   {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    QTRY_COMPARE(Ui::find(window, u"locationsTab"_s)->property("count").toInt(), 2);
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        openTab(u"informationTab"_s, u"informationPage"_s);
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // The title, the three tabs' labels and the form's buttons read whole.
        QVERIFY(whole(m_ui.find(u"panelTitle"_s)));
        for (const QString &tab : {u"informationTab"_s, u"locationsTab"_s, u"signatoriesTab"_s})
            QVERIFY2(whole(m_ui.find(tab)->findChild<QQuickItem *>(u"tabLabel"_s)), qPrintable(tab));
        QVERIFY(buttonReads(m_ui.find(u"clientFormCancelButton"_s)));
        QVERIFY(buttonReads(m_ui.find(u"clientFormSaveButton"_s)));
        shoot(u"client-panel-edit"_s);
        openTab(u"locationsTab"_s, u"locationsPage"_s);
        QTRY_VERIFY(Ui::find(window, u"entryCard_1"_s));
        // "Add" whole in the language in effect, also after a change made while the tab was hidden.
        QVERIFY(buttonReads(m_ui.find(u"locationsPage"_s)->findChild<QQuickItem *>(u"addEntryButton"_s)));
        shoot(u"client-panel-locations"_s);
        QQuickItem *deleteButton =
            Ui::find(window, u"entryCard_1"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s);
        Ui::clickItem(window, deleteButton);
        QTRY_VERIFY(Ui::dialogOpen(window, u"deleteEntryDialog"_s));
        QVERIFY(m_ui.text(u"confirmText"_s).contains(u"\"Main Hall\""_s));
        QVERIFY(whole(m_ui.find(u"confirmButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        shoot(u"client-panel-delete"_s);
        QVERIFY(Ui::click(window, u"cancelButton"_s));
        QTRY_VERIFY(!Ui::dialogOpen(window, u"deleteEntryDialog"_s));
        openTab(u"signatoriesTab"_s, u"signatoriesPage"_s);
        QVERIFY(buttonReads(m_ui.find(u"signatoriesPage"_s)->findChild<QQuickItem *>(u"addEntryButton"_s)));
        shoot(u"client-panel-signatories"_s);
    }));
    m_ui.closeWindow();

    // The Signatories tab whose list could not be loaded.
    m_ui.server().on("GET", "/api/signatories/export",
                     TestServer::Reply::json(500, R"({"error":"Database down"})"));
    window = show(panelWindowQml, {{u"form"_s, QVariant::fromValue(m_form)},
                                   {u"client"_s, QVariant::fromValue(ClientValue(acme))}});
    QVERIFY(window);
    openTab(u"signatoriesTab"_s, u"signatoriesPage"_s);
    QTRY_VERIFY(Ui::find(window, u"entriesLoadError"_s));
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // The failure reads on the panel in both themes.
        const QColor panel = Ui::find(window, u"clientDetailPanel"_s)->property("color").value<QColor>();
        QVERIFY(Ui::contrast(Ui::find(window, u"errorViewMessage"_s)->property("color").value<QColor>(),
                             panel) >= 4.5);
        QVERIFY(buttonReads(m_ui.find(u"retryButton"_s)));
        shoot(u"client-panel-signatories-failed"_s);
    }));
    m_ui.closeWindow();
    m_data.serve(m_ui.server(), "/api");
    // The failure's message is not the new client's screen's: its pictures show none.
    SnackbarQueue::instance()->clear();

    // The content screen of a new client.
    window = show(contentWindowQml);
    QVERIFY(window);
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(whole(m_ui.find(u"headerTitle"_s)));
        QCOMPARE(m_ui.text(u"headerTitle"_s), Localization::instance()->app()->newClient());
        QVERIFY(whole(m_ui.find(u"clientFormCancelButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        QVERIFY(whole(m_ui.find(u"clientFormSaveButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        shoot(u"client-form-content"_s);
    }));
}

// Creates an application with a GUI, which the windows need, and calls initMain before it.
QTEST_MAIN(TestClientFormUi)
#include "tst_clients_form_ui.moc"
