import QtQuick
import QtQuick.Controls

// The page of the "/employee-report-settings" route: the employee report settings screen
// outside the workspace, with the sidebar flag set and no show-menu action, so it never shows
// the menu button.
Page {
    EmployeeReportSettingsContent {
        objectName: "employeeReportSettingsContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
