// The real app under Xvfb against the stand-in servers, started as a separate process on free
// loopback ports in demo mode: the first start pairs and opens the workspace, the key it got
// opens the main server, and a second start goes straight to the workspace. Then a client's
// whole life through the clients screens, clicked and typed as a user would, ends in the
// server's bin with its site location and signatory.

#include "standin_process.h"
#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/clients/models/customer_id.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

class TestEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void firstStartPairsAndOpensTheWorkspace();
    void theClaimedKeyOpensTheMainServer();
    void secondStartDoesNotPairAgain();
    void clientThroughTheScreensEndsInTheBin();

private:
    QQuickWindow *startApp();
    // Saves the window's picture as ZELK_SCREENSHOT_DIR/<scene>.png.
    static void shoot(QQuickWindow *window, const QString &scene);

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    QString m_keychain;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QStringList m_routesVisited;
};

void TestEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    m_keychain = TestEnvironment::uniqueKeychainService();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
    connect(Navigator::instance(), &Navigator::stackChanged, this,
            [this] { m_routesVisited.append(Navigator::instance()->stack().value(0)); });
}

void TestEndToEnd::cleanupTestCase() {
    StandinProcess::stop(m_standin);
}

void TestEndToEnd::cleanup() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
}

QQuickWindow *TestEndToEnd::startApp() {
    m_routesVisited.clear();
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment), CredentialStore(m_keychain)));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    auto *window = m_engine->rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestEndToEnd::firstStartPairsAndOpensTheWorkspace() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::text(window, u"pairingCode"_s).size() == 7, 10000); // "ABC 234"
    // The stand-in's demo mode approves the code after a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
    QCOMPARE(m_routesVisited, (QStringList{u"/"_s, u"/pairing"_s, u"/dashboard"_s}));
}

void TestEndToEnd::theClaimedKeyOpensTheMainServer() {
    QVERIFY(startApp());
    auto *api = ServiceRegistry::instance().find<ApiService>();
    QVERIFY(api->hasApiKey());
    const JsonValue::Object clients = awaitTask(api->objectRead("/clients/export"));
    const JsonValue *list = findMember(clients, u"clients");
    QVERIFY(list && list->isArray());
    QVERIFY(list->toArray().size() >= 30); // the demo operator's clients
}

void TestEndToEnd::secondStartDoesNotPairAgain() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));
    QCOMPARE(m_routesVisited, (QStringList{u"/"_s, u"/dashboard"_s}));
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
}

void TestEndToEnd::shoot(QQuickWindow *window, const QString &scene) {
    QVERIFY(QDir().mkpath(QStringLiteral(ZELK_SCREENSHOT_DIR)));
    QVERIFY(QQuickTest::qWaitForPolish(window));
    const QString path = QStringLiteral(ZELK_SCREENSHOT_DIR) + u'/' + scene + u".png"_s;
    QVERIFY(window->grabWindow().save(path));
    qInfo().noquote() << "Screenshot:" << path;
}

namespace {

// The count on a tab of the detail panel; -1 while no panel shows it.
int tabCount(QQuickWindow *window, const QString &tab) {
    QQuickItem *item = Ui::find(window, tab);
    return item ? item->property("count").toInt() : -1;
}

// The name shown by the entry card at row of the visible tab; empty while there is none.
QString entryName(QQuickWindow *window, int row) {
    QQuickItem *card = Ui::find(window, u"entryCard_"_s + QString::number(row));
    QQuickItem *name = card ? card->findChild<QQuickItem *>(u"entryNameField"_s) : nullptr;
    return name ? name->property("text").toString() : QString();
}

// The text of a child item of a card; empty while the card is not shown.
QString cardText(QQuickWindow *window, const QString &card, const QString &child) {
    QQuickItem *item = Ui::find(window, card);
    QQuickItem *label = item ? item->findChild<QQuickItem *>(child) : nullptr;
    return label ? label->property("text").toString() : QString();
}

// The item of the bin's answer (an array) with that identifier; null when there is none.
const JsonValue::Object *binItem(const JsonValue &bin, const QString &id) {
    for (const JsonValue &item : bin.asArray()) {
        const JsonValue *itemId = item.find(u"id");
        if (itemId && itemId->isString() && itemId->toString() == id)
            return &item.asObject();
    }
    return nullptr;
}

} // namespace

void TestEndToEnd::clientThroughTheScreensEndsInTheBin() {
    const QString name = u"Comptoir des Essais"_s;
    const QString renamed = u"Comptoir des Essais Lyon"_s;
    const QString customerId = generateCustomerId(name);
    const QString card = u"clientCard_"_s + customerId;
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));

    // Clients, from the sidebar: the demo operator's list.
    QVERIFY(Ui::click(window, u"navItem_1"_s));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"clientsListView"_s), 10000);
    QVERIFY(!Ui::find(window, card, false));

    // A new client through the panel's form.
    QVERIFY(Ui::click(window, u"newClientButton"_s));
    QTRY_VERIFY(Ui::find(window, u"clientDetailPanel"_s));
    QVERIFY(!Ui::find(window, u"clientTabs"_s));
    QVERIFY(Ui::typeInto(window, u"clientNameField"_s, name));
    QVERIFY(Ui::typeInto(window, u"clientEmailField"_s, u"bonjour@comptoir-essais.test"_s));
    QVERIFY(Ui::typeInto(window, u"clientPhoneField"_s, u"04 78 00 00 00"_s));
    QVERIFY(Ui::typeInto(window, u"clientAddressField"_s, u"12 quai Saint-Antoine"_s));
    QVERIFY(Ui::typeInto(window, u"clientLatitudeField"_s, u"45.7640"_s));
    QVERIFY(Ui::typeInto(window, u"clientLongitudeField"_s, u"4.8357"_s));
    QTRY_VERIFY(Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_VERIFY(!Ui::find(window, u"clientDetailPanel"_s)); // created: the panel closes

    // The server keeps what was typed.
    auto *api = ServiceRegistry::instance().find<ApiService>();
    const std::vector<Client> clients = awaitTask(api->getClients());
    const auto created = std::find_if(clients.begin(), clients.end(),
                                      [&](const Client &client) { return client.customerId == customerId; });
    QVERIFY(created != clients.end());
    QCOMPARE(created->name, name);
    QCOMPARE(created->email, std::optional(u"bonjour@comptoir-essais.test"_s));
    QCOMPARE(created->phoneNumber, std::optional(u"04 78 00 00 00"_s));
    QCOMPARE(created->address, std::optional(u"12 quai Saint-Antoine"_s));
    QCOMPARE(created->latitude, std::optional(45.764));
    QCOMPARE(created->longitude, std::optional(4.8357));

    // Found by the search, and opened in the detail panel.
    QVERIFY(Ui::typeInto(window, u"clientSearchField"_s, name));
    QTRY_VERIFY(Ui::find(window, card));
    Ui::clickItem(window, Ui::find(window, card));
    QTRY_COMPARE(Ui::text(window, u"clientNameField"_s), name);
    QPointer<QQuickItem> panel = Ui::find(window, u"clientDetailPanel"_s);
    QVERIFY(panel);
    QTRY_COMPARE(tabCount(window, u"locationsTab"_s), 0);
    QTRY_COMPARE(tabCount(window, u"signatoriesTab"_s), 0);

    // A site location, added with Enter. Every change made in a tab loads the list again, which
    // shows a new panel for the same client.
    QVERIFY(Ui::click(window, u"locationsTab"_s));
    QTRY_VERIFY(Ui::find(window, u"locationsPage"_s));
    QVERIFY(Ui::typeInto(window, u"newEntryField"_s, u"Salle du fond"_s));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!panel);
    QTRY_VERIFY(panel = Ui::find(window, u"clientDetailPanel"_s));
    QTRY_COMPARE(cardText(window, card, u"locationCount"_s), u"1"_s);
    QTRY_COMPARE(tabCount(window, u"locationsTab"_s), 1);

    // A signatory, added with the button.
    QVERIFY(Ui::click(window, u"signatoriesTab"_s));
    QTRY_VERIFY(Ui::find(window, u"signatoriesPage"_s));
    QVERIFY(Ui::typeInto(window, u"newEntryField"_s, u"Camille Martin"_s));
    QVERIFY(Ui::click(window, u"addEntryButton"_s));
    QTRY_VERIFY(!panel);
    QTRY_VERIFY(panel = Ui::find(window, u"clientDetailPanel"_s));
    QTRY_COMPARE(cardText(window, card, u"signatoryCount"_s), u"1"_s);
    QTRY_COMPARE(tabCount(window, u"signatoriesTab"_s), 1);

    // The site location renamed in place, with Enter.
    QVERIFY(Ui::click(window, u"locationsTab"_s));
    QTRY_COMPARE(entryName(window, 0), u"Salle du fond"_s);
    shoot(window, u"e2e-client-locations"_s);
    QQuickItem *entry = Ui::find(window, u"entryCard_0"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    Ui::clickItem(window, entry);
    QTRY_VERIFY(entry->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(window, u"Salle principale"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!panel);
    QTRY_VERIFY(panel = Ui::find(window, u"clientDetailPanel"_s));
    QVERIFY(Ui::click(window, u"locationsTab"_s));
    QTRY_COMPARE(entryName(window, 0), u"Salle principale"_s);

    // The client renamed through the form: Update closes the panel.
    QVERIFY(Ui::click(window, u"informationTab"_s));
    QTRY_VERIFY(Ui::find(window, u"informationPage"_s));
    QVERIFY(Ui::click(window, u"clientNameField"_s));
    QTRY_VERIFY(Ui::find(window, u"clientNameField"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_End);
    Ui::typeText(window, u" Lyon"_s);
    QTRY_VERIFY(Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    QVERIFY(Ui::click(window, u"clientFormSaveButton"_s));
    QTRY_VERIFY(!Ui::find(window, u"clientDetailPanel"_s));
    QTRY_COMPARE(cardText(window, card, u"clientName"_s), renamed); // the same customer ID

    // Deleted from its card, once the question is answered.
    Ui::clickItem(window, Ui::find(window, card)->findChild<QQuickItem *>(u"deleteClientButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(window, u"deleteClientDialog"_s));
    QVERIFY(Ui::text(window, u"confirmText"_s).contains(u'"' + renamed + u'"'));
    QObject *dialog = window->findChild<QObject *>(u"deleteClientDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool()); // shown in full for the picture
    shoot(window, u"e2e-client-delete"_s);
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    QTRY_VERIFY(!Ui::find(window, card, false));
    QTRY_VERIFY(Ui::find(window, u"clientsEmptyState"_s)); // nothing else matches the search

    // The bin, asked with the device's key as the app asks it: the client under its new name,
    // holding the site location and the signatory it took with it.
    QVERIFY(api->hasApiKey());
    const JsonValue bin = awaitTask(api->exactRead("/admin/bin?type=clients"));
    const JsonValue::Object *item = binItem(bin, customerId);
    QVERIFY2(item, bin.serialize().constData());
    QCOMPARE(requireString(*item, u"name"), renamed);
    QStringList taken;
    const JsonValue *cascaded = findMember(*item, u"cascaded_items");
    QVERIFY(cascaded);
    for (const JsonValue &value : cascaded->asArray())
        taken << requireString(value.asObject(), u"type") + u':' + requireString(value.asObject(), u"name");
    taken.sort();
    QCOMPARE(taken, (QStringList{u"signatory:Camille Martin"_s, u"site_location:Salle principale"_s}));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
