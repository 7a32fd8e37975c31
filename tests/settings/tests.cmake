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

# The screens' real QML on a display.
foreach(ui_test tst_site_locations_ui tst_report_settings_ui tst_company_settings_ui)
  zelk_add_ui_test(${ui_test}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${ui_test}.cpp ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h)
  target_include_directories(${ui_test} PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)
endforeach()
