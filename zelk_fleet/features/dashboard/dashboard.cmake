target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_controller.h ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_navigation.h ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_navigation.cpp
)
qt_target_qml_sources(zelk_fleet QML_FILES
  features/dashboard/screens/DashboardScreen.qml
  features/dashboard/screens/Sidebar.qml
  features/dashboard/screens/NavItem.qml
  features/dashboard/screens/PendingContent.qml
)
