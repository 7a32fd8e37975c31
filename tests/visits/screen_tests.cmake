# The visit history and the visit page: their controllers against the loopback server, and the
# history's real QML clicked through on a display.
zelk_add_test(tst_visits_list_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_list_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_server_data.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_visits_list_controller PRIVATE ${CMAKE_CURRENT_LIST_DIR})
zelk_add_test(tst_visits_list_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_list_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_server_data.h
    ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.h
    ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest Qt6::QuickControls2
  DISPLAY)
target_include_directories(tst_visits_list_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/core/theme)
# Plays the desktop portal on the test bus, which every test that shows a window reads: alone.
set_tests_properties(tst_visits_list_ui PROPERTIES RUN_SERIAL TRUE)
target_compile_definitions(tst_visits_list_ui PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
