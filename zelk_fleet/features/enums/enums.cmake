# Enumerations: the records of the enumerations export (the operator company, machine types,
# and the site locations of the clients feature).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/enums.h ${CMAKE_CURRENT_LIST_DIR}/models/enums.cpp
)
# Settings: the technicians with their report setting, and the company's own settings.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/report_settings.h ${CMAKE_CURRENT_LIST_DIR}/models/report_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/company_settings.h ${CMAKE_CURRENT_LIST_DIR}/models/company_settings.cpp
)

# The machine types screen: its controller, the content screen at index 4, the page of
# "/machine-types", and its row and edit panel.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_types_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_types_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/enums/screens/MachineTypesContent.qml
    features/enums/screens/MachineTypesScreen.qml
    features/enums/widgets/MachineTypeRow.qml
    features/enums/widgets/MachineTypePanel.qml
)

# The generic site locations screen: its controller, the content screen at index 5 and the page
# of "/site-locations".
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/site_locations_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/site_locations_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/enums/screens/SiteLocationsContent.qml
    features/enums/screens/SiteLocationsScreen.qml
)

# The employee report settings screen: its controller, the content screen at index 6 and the
# page of "/employee-report-settings".
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/report_settings_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/report_settings_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/enums/screens/EmployeeReportSettingsContent.qml
    features/enums/screens/EmployeeReportSettingsScreen.qml
  RESOURCES
    assets/icons/block.svg
    assets/icons/engineering.svg
)

# The company settings screen: its controller and the content screen at index 7.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/company_settings_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/company_settings_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/enums/screens/CompanySettingsContent.qml
  RESOURCES
    assets/icons/upload.svg
    assets/icons/broken_image.svg
)
