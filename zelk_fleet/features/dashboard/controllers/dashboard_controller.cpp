/*
 * Moves the workspace from one content screen to another and tells QML when a screen must be made
 * anew. navigateTo(), goBack() and selectFromSidebar() each wrap their history change in a step;
 * leaveContentThen() runs it at once or holds it for the guard's answer, and the step ends in
 * show(), which sets index, generation and argument. After each step the last history entry
 * describes the screen shown. The history never becomes empty, so the steps may read its last
 * entry.
 */
#include "features/dashboard/controllers/dashboard_controller.h"

#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"

using namespace Qt::StringLiterals;

DashboardController::DashboardController(QObject *parent)
    : QObject(parent)
    , m_navigation(new DashboardNavigation(this)) {
    // Signal to signal: a step that changes m_history has to emit historyChanged, or
    // canGoBackChanged stays silent too.
    connect(this, &DashboardController::historyChanged, m_navigation, &DashboardNavigation::canGoBackChanged);
}

int DashboardController::contentIndex() const {
    return m_currentIndex >= DashboardHome && m_currentIndex <= Bin ? m_currentIndex : int(DashboardHome);
}

int DashboardController::highlightedIndex() const {
    return m_currentIndex == ClientForm || m_currentIndex == MachineForm ? -1 : m_currentIndex;
}

QList<int> DashboardController::history() const {
    QList<int> indices;
    indices.reserve(m_history.size());
    for (const Entry &entry : m_history)
        indices.append(entry.index);
    return indices;
}

QVariantList DashboardController::historyArguments() const {
    QVariantList arguments;
    arguments.reserve(m_history.size());
    for (const Entry &entry : m_history)
        arguments.append(entry.argument);
    return arguments;
}

QVariant DashboardController::argument() const {
    return m_navigation->argument();
}

QString DashboardController::contentIdentity() const {
    // Index 9 in generation 2 gives "screen_9_2". The same index in the same generation gives the
    // same text, and so keeps the screen.
    return u"screen_"_s + QString::number(m_currentIndex) + u'_' + QString::number(m_generation);
}

QUrl DashboardController::pageFor(int index) {
    switch (index) {
    case DashboardHome:
        return QUrl(u"qrc:/ZelkFleet/features/dashboard/screens/DashboardHomeContent.qml"_s);
    case Clients:
        return QUrl(u"qrc:/ZelkFleet/features/clients/screens/ClientsListContent.qml"_s);
    case Visits:
        return QUrl(u"qrc:/ZelkFleet/features/visits/screens/VisitsListContent.qml"_s);
    case MachineTypes:
        return QUrl(u"qrc:/ZelkFleet/features/enums/screens/MachineTypesContent.qml"_s);
    case Machines:
        return QUrl(u"qrc:/ZelkFleet/features/machines/screens/MachinesListContent.qml"_s);
    case SiteLocations:
        return QUrl(u"qrc:/ZelkFleet/features/enums/screens/SiteLocationsContent.qml"_s);
    case EmployeeReportSettings:
        return QUrl(u"qrc:/ZelkFleet/features/enums/screens/EmployeeReportSettingsContent.qml"_s);
    case CompanySettings:
        return QUrl(u"qrc:/ZelkFleet/features/enums/screens/CompanySettingsContent.qml"_s);
    case About:
        return QUrl(u"qrc:/ZelkFleet/features/settings/screens/AboutContent.qml"_s);
    case ClientForm:
        return QUrl(u"qrc:/ZelkFleet/features/clients/screens/ClientFormContent.qml"_s);
    case MachineForm:
        return QUrl(u"qrc:/ZelkFleet/features/machines/screens/MachineFormContent.qml"_s);
    case Bin:
        return QUrl(u"qrc:/ZelkFleet/features/bin/screens/BinContent.qml"_s);
    default:
        // A screen still to come: its frame, with its title and the menu button.
        return QUrl(u"qrc:/ZelkFleet/features/dashboard/screens/PendingContent.qml"_s);
    }
}

void DashboardController::show(int index, const QVariant &argument, bool newGeneration) {
    const QString identity = contentIdentity();
    const bool indexChanged = index != m_currentIndex;
    if (newGeneration)
        ++m_generation;
    m_currentIndex = index;
    // Set before the signals, so that a screen made in answer to them already reads its own
    // argument.
    m_navigation->setArgument(argument);
    if (indexChanged)
        Q_EMIT currentIndexChanged();
    if (identity != contentIdentity())
        Q_EMIT contentIdentityChanged();
}

void DashboardController::setContentGuard(CloseGuard *guard) {
    if (guard == m_contentGuard)
        return;
    m_contentGuard = guard;
    Q_EMIT contentGuardChanged();
}

// A null guard, which the QPointer also becomes when its guard is destroyed, lets the step run at
// once. Otherwise the step may run after this function has returned, so callers capture their
// values by copy.
void DashboardController::leaveContentThen(std::function<void()> step) {
    if (!m_contentGuard) {
        step();
        return;
    }
    // The steps capture this; self keeps a late answer from running one on a destroyed controller.
    QPointer<DashboardController> self(this);
    const bool accepted = m_contentGuard->request([self, step] {
        if (self)
            step();
    });
    if (!accepted)
        Messages::instance()->show(Localization::instance()->app()->saveInProgress());
}

void DashboardController::navigateTo(int index, const QVariant &givenArguments,
                                     const QVariant &givenReturnArgument) {
    // Converted first, so that the history, the comparison below and the waiting step all hold the
    // same plain values.
    const QVariant arguments = DashboardNavigation::plainArgument(givenArguments);
    const QVariant returnArgument = DashboardNavigation::plainArgument(givenReturnArgument);
    const auto step = [this, index, arguments, returnArgument] {
        // The last entry is still the screen being left, so this must come before the append. From
        // [Clients], opening ClientForm with A and return argument R gives [{1, R}, {9, A}]; an
        // invalid QVariant leaves the old argument alone.
        if (returnArgument.isValid())
            m_history.last().argument = returnArgument;
        m_history.append({index, arguments});
        Q_EMIT historyChanged();
        show(index, arguments, false);
    };
    // The same index again keeps the screen: nothing to ask, unless a new argument would refill
    // it (a form opened on another record).
    if (index == m_currentIndex && DashboardNavigation::sameArgument(arguments, argument()))
        step();
    else
        leaveContentThen(step);
}

void DashboardController::goBack() {
    if (m_history.size() <= 1)
        return;
    leaveContentThen([this] {
        // Asked again because the history may have changed while the step waited.
        if (m_history.size() <= 1)
            return;
        // With [{1, R}, {9, A}] in generation 0, this leaves [{1, R}], and show() turns
        // "screen_9_0" into "screen_1_1".
        m_history.removeLast();
        Q_EMIT historyChanged();
        // A new generation: the screen returned to is always created anew, with the argument
        // its entry keeps.
        show(m_history.last().index, m_history.last().argument, true);
    });
}

void DashboardController::selectFromSidebar(int index) {
    const auto step = [this, index] {
        // One entry replaces the whole history, so goBack() does nothing until the next
        // navigateTo(). This holds for the highlighted entry too, whose argument is cleared.
        m_history = {Entry{index, QVariant()}};
        Q_EMIT historyChanged();
        show(index, QVariant(), false);
    };
    // The highlighted entry again keeps the screen and its data: nothing to ask.
    if (index == m_currentIndex)
        step();
    else
        leaveContentThen(step);
}

void DashboardController::hideSidebar() {
    if (!m_sidebarVisible)
        return;
    m_sidebarVisible = false;
    Q_EMIT sidebarVisibleChanged();
}

void DashboardController::toggleSidebar() {
    m_sidebarVisible = !m_sidebarVisible;
    Q_EMIT sidebarVisibleChanged();
}

void DashboardController::requestLogout() {
    // Logout discards the shell and its screen: what they hold unsaved is asked about first.
    leaveContentThen([this] { Q_EMIT logoutConfirmationRequested(); });
}
