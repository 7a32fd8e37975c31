zelk_add_test(tst_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_end_to_end zelk-standin)
target_compile_definitions(tst_end_to_end PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")

# The machines path: the machine form and the dashboard home of the real app, a serial reported
# by the stand-in's administrator command.
zelk_add_test(tst_machines_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_machines_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_machines_end_to_end zelk-standin)

# The company logo's round trip: chosen through the company screen's file dialog, saved to the
# stand-in, shown again, removed.
zelk_add_test(tst_company_logo_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_company_logo_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_company_logo_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_company_logo_end_to_end zelk-standin)

# The visit history: a report saved from the real app through its save dialog, and one previewed,
# against the stand-in's visits and PDFs.
# A client's long name is written straight into the stand-in's database.
zelk_add_test(tst_visits_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest Qt6::Sql DISPLAY)
target_compile_definitions(tst_visits_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_visits_end_to_end zelk-standin)

# The recycle bin path: a machine deleted, restored from the bin, another purged once the
# stand-in's administrator command has synchronised the technician devices.
zelk_add_test(tst_bin_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_bin_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_bin_end_to_end zelk-standin)

# A machine create whose answer is lost between the stand-in and the real app (a loopback relay
# drops it): sent again with the same Idempotency-Key, it makes one machine, not two.
zelk_add_test(tst_lost_answer_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lost_answer_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_lost_answer_end_to_end PRIVATE
  ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>"
  "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
add_dependencies(tst_lost_answer_end_to_end zelk-standin)

# The whole app by keyboard: a client created, a signatory added and a machine's type fixed
# without one click, against the stand-in.
zelk_add_test(tst_keyboard_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_keyboard_end_to_end PRIVATE
  ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>"
  "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
add_dependencies(tst_keyboard_end_to_end zelk-standin)

# The lists' exports from the real app through the save dialog, against the stand-in: a workbook
# and CSV, in English and in French, from the clients, machines and visit history, read back and
# compared with what each list shows.
zelk_add_test(tst_export_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_export_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_export_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_export_end_to_end zelk-standin)
