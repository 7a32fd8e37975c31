#pragma once
// The workspace shell's state: which content screen is shown (by screen index), the back
// history, the sidebar, and the identity that decides when a content screen is created anew.
//
// Before a step that replaces the content screen (a new identity), the shell asks the screen's
// close guard (contentGuard, set as each screen is made): the step waits for a yes to "Discard
// changes?" when the screen holds typed changes, and is refused, with a message, while the
// screen saves. Steps that keep the screen (the same index again) go through at once. Logout
// asks the same guard first: its own question (logoutConfirmationRequested) comes once the
// screen may be left.
//
// Each history entry keeps the argument its screen was opened with, so that Back shows the
// screen returned to as it was opened. A screen that navigates away may leave a return argument
// in its own entry first (navigateTo's returnArgument: the clients list the selected client):
// Back then opens it with that one instead.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/state/close_guard.h"
#include "features/dashboard/controllers/dashboard_navigation.h"

#include <functional>

class DashboardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int contentIndex READ contentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible NOTIFY sidebarVisibleChanged)
    Q_PROPERTY(QList<int> history READ history NOTIFY historyChanged)
    Q_PROPERTY(int generation READ generation NOTIFY contentIdentityChanged)
    Q_PROPERTY(QString contentIdentity READ contentIdentity NOTIFY contentIdentityChanged)
    Q_PROPERTY(QUrl contentPage READ contentPage NOTIFY contentIdentityChanged)
    Q_PROPERTY(DashboardNavigation *navigation READ navigation CONSTANT)
    // The close guard of the content screen shown; null for a screen without one.
    Q_PROPERTY(CloseGuard *contentGuard READ contentGuard WRITE setContentGuard NOTIFY contentGuardChanged)
public:
    enum ScreenIndex {
        DashboardHome = 0,
        Clients = 1,
        Machines = 2,
        Visits = 3,
        MachineTypes = 4,
        SiteLocations = 5,
        EmployeeReportSettings = 6,
        CompanySettings = 7,
        About = 8,
        ClientForm = 9,
        MachineForm = 10,
        Bin = 11,
    };
    Q_ENUM(ScreenIndex)

    explicit DashboardController(QObject *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    // The screen shown for the current index: any index outside the table shows the home.
    int contentIndex() const;
    // The sidebar entry to highlight: none (-1) for the two forms.
    int highlightedIndex() const;
    bool sidebarVisible() const { return m_sidebarVisible; }
    QList<int> history() const;
    int generation() const { return m_generation; }
    QVariant argument() const;
    // "screen_" + index + "_" + generation.
    QString contentIdentity() const;
    // The QML page of the content screen, or empty while that screen does not exist yet.
    QUrl contentPage() const { return pageFor(contentIndex()); }
    DashboardNavigation *navigation() const { return m_navigation; }
    CloseGuard *contentGuard() const { return m_contentGuard; }
    void setContentGuard(CloseGuard *guard);

    static QUrl pageFor(int index);

    // returnArgument, when given, replaces the argument of the entry left (see above).
    Q_INVOKABLE void navigateTo(int index, const QVariant &arguments = QVariant(),
                                const QVariant &returnArgument = QVariant());
    Q_INVOKABLE void goBack();
    // The argument of each history entry, in history order.
    QVariantList historyArguments() const;
    Q_INVOKABLE void selectFromSidebar(int index);
    Q_INVOKABLE void hideSidebar();
    Q_INVOKABLE void toggleSidebar();
    // The sidebar's Logout: logoutConfirmationRequested once the content screen may be left.
    Q_INVOKABLE void requestLogout();

Q_SIGNALS:
    void currentIndexChanged();
    void sidebarVisibleChanged();
    void historyChanged();
    void contentIdentityChanged();
    void contentGuardChanged();
    // The logout question may be asked now.
    void logoutConfirmationRequested();

private:
    void show(int index, const QVariant &argument, bool newGeneration);
    // Runs step once the content screen may be replaced (see above).
    void leaveContentThen(std::function<void()> step);

    struct Entry {
        int index = 0;
        QVariant argument;
    };

    int m_currentIndex = 0;
    bool m_sidebarVisible = true;
    QList<Entry> m_history{Entry{}};
    int m_generation = 0;
    DashboardNavigation *m_navigation;
    QPointer<CloseGuard> m_contentGuard;
};
