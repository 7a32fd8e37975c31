# tests of this area
zelk_add_test(tst_theme
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/theme/tst_app_theme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/theme/fake_desktop_portal.h
    ${CMAKE_CURRENT_LIST_DIR}/theme/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin)
# The connection-error classification, the failure snackbar's text and the message channel.
zelk_add_test(tst_connection_errors
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_connection_errors.cpp
  LIBS zelk_fleet zelk_fleetplugin)
# The shared QML components in a real window.
zelk_add_test(tst_widgets_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_widgets_ui.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin Qt6::QuickTest
  DISPLAY)
# The controls of the kit in a real window, photographed in both themes into
# <build>/screenshots.
zelk_add_test(tst_controls_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_controls_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/ControlsGallery.qml
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin Qt6::QuickTest
  DISPLAY)
target_compile_definitions(tst_controls_ui PRIVATE
  "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
