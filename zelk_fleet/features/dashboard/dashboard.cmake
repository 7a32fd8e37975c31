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

# The dashboard home (index 0): its controller, its screen and its stat card.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_home_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/dashboard_home_controller.cpp
)
qt_target_qml_sources(zelk_fleet QML_FILES
  features/dashboard/screens/DashboardHomeContent.qml
  features/dashboard/screens/StatCard.qml
)

# The workspace's "go to anything" box (Ctrl+K): its index, its controller and its popup.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/quick_find_index.h ${CMAKE_CURRENT_LIST_DIR}/controllers/quick_find_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/quick_find_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/quick_find_controller.cpp
)
qt_target_qml_sources(zelk_fleet QML_FILES
  features/dashboard/screens/QuickFindBox.qml
)
