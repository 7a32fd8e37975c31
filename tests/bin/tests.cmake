# The recycle bin: its records, the operations of ApiService on it against the loopback server,
# the rules of its cards, its controller, and the real QML driven on a display.
zelk_add_test(tst_bin_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_records.cpp
  LIBS zelk_fleet)
zelk_add_test(tst_bin_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_api.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_bin_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_rules.cpp
  LIBS zelk_fleet)
zelk_add_test(tst_bin_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_controller.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_bin_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_ui.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.h
    ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest Qt6::QuickControls2
  DISPLAY)
target_include_directories(tst_bin_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/core/theme)
# Plays the desktop portal on the test bus, which every test that shows a window reads: alone.
set_tests_properties(tst_bin_ui PROPERTIES RUN_SERIAL TRUE)
target_compile_definitions(tst_bin_ui PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
