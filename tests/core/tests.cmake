# tests of this area
# The app's theme against the fake desktop portal of the UI tests' support.
zelk_add_test(tst_theme
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/theme/tst_app_theme.cpp
  LIBS zelk_ui_test_support)
# Plays the desktop portal on the test bus, which every test that shows a window reads: alone.
set_tests_properties(tst_theme PROPERTIES RUN_SERIAL TRUE)
# The connection-error classification, the failure snackbar's text and the message channel.
zelk_add_test(tst_connection_errors
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_connection_errors.cpp
  LIBS zelk_fleet zelk_fleetplugin)
# The shared QML components in a real window.
zelk_add_ui_test(tst_widgets_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_widgets_ui.cpp)
# The state every screen controller shares: loads, operations, stale answers, closed screens.
zelk_add_test(tst_screen_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/state/tst_screen_controller.cpp
  LIBS zelk_fleet zelk_test_support)
# Every screen's controller closed while its load runs: one row per screen.
zelk_add_test(tst_screens_closed_mid_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/state/tst_screens_closed_mid_load.cpp
  LIBS zelk_fleet zelk_test_support)
# The rule for closing a panel or a form that holds typed changes.
zelk_add_test(tst_close_guard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/state/tst_close_guard.cpp
  LIBS zelk_fleet)
# The content screen's frame over a real controller, and server text shown safely.
zelk_add_ui_test(tst_content_screen_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_content_screen_ui.cpp)
# Reading and writing records: members, numbers, date-times, error texts, through ApiService.
zelk_add_test(tst_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/records/tst_records.cpp
  LIBS zelk_fleet zelk_test_support)
# The list model base under the model tester and in QML.
zelk_add_test(tst_record_list_model
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/models/tst_record_list_model.cpp
  LIBS zelk_fleet Qt6::Qml)
# The controls of the kit in a real window, photographed in each look into
# <build>/screenshots.
zelk_add_ui_test(tst_controls_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets/tst_controls_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/widgets/ControlsGallery.qml)
# The lists' remembered views (search, facets, filters, order) across controllers, against the
# loopback server.
zelk_add_test(tst_remembered_views
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/state/tst_remembered_views.cpp
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_remembered_views PRIVATE ${PROJECT_SOURCE_DIR}/tests/visits)

# The spreadsheet writers against the files they write: CSV read back here, workbooks read back by
# a spreadsheet reader in Python (python3-openpyxl); failures and cancels leave no file.
zelk_add_test(tst_table_export
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/export/tst_table_export.cpp
  LIBS zelk_fleet zelk_test_support)

# The lists' exports against the loopback server, read back: the rows each list shows, with its
# headers in both languages and both formats; the visit history's every page; a failed or
# cancelled fetch writes nothing.
zelk_add_test(tst_list_exports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/export/tst_list_exports.cpp
  LIBS zelk_fleet zelk_test_support)
