#pragma once
// Steps the end-to-end tests take through the real app's dashboard.

#include "ui_helpers.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

// "New machine" on the dashboard, then Create: the serial left to the server (a temporary one),
// the first client of the list, no type and no location.
inline void createMachineFromTheDashboard(QQuickWindow *window) {
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"newMachineAction"_s), 20000);
    QVERIFY(Ui::click(window, u"newMachineAction"_s));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machineForm"_s), 20000);
    QQuickItem *clientDropdown = Ui::find(window, u"clientDropdown"_s);
    QTRY_VERIFY(clientDropdown->property("count").toInt() > 0);
    QVERIFY(Ui::click(window, u"serialKnownSwitch"_s));
    QTRY_VERIFY(!Ui::find(window, u"serialNumberField"_s)->isEnabled());
    QObject *menu = clientDropdown->property("popup").value<QObject *>();
    QVERIFY(menu);
    QVERIFY(Ui::click(window, u"clientDropdown"_s));
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(Ui::click(window, u"dropdownItem_0"_s));
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTRY_VERIFY(!clientDropdown->property("displayText").toString().isEmpty());
    QVERIFY(Ui::click(window, u"machineFormSaveButton"_s));
}
