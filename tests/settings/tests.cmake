# Reference data and settings screens: generic site locations, report sending per technician
# and the company settings, with their records and ApiService operations, against the loopback
# server; the real QML of each screen driven on a display.
zelk_add_test(tst_site_locations_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_site_locations_controller.cpp
    ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_site_locations_controller PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)
zelk_add_test(tst_settings_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_records.cpp
  LIBS zelk_fleet)
zelk_add_test(tst_settings_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_api.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_report_settings_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_report_settings_controller.cpp
    ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_report_settings_controller PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)
zelk_add_test(tst_company_settings_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_company_settings_controller.cpp
    ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_company_settings_controller PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)

# The screens' real QML on a display. Each plays the desktop portal on the test bus, which every
# test that shows a window reads: alone.
foreach(ui_test tst_site_locations_ui tst_report_settings_ui tst_company_settings_ui)
  zelk_add_test(${ui_test}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${ui_test}.cpp
      ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h
      ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.h
      ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.cpp
    LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest Qt6::QuickControls2
    DISPLAY)
  target_include_directories(${ui_test} PRIVATE ${PROJECT_SOURCE_DIR}/tests/core/theme ${PROJECT_SOURCE_DIR}/tests/clients)
  set_tests_properties(${ui_test} PROPERTIES RUN_SERIAL TRUE)
  target_compile_definitions(${ui_test} PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
endforeach()
