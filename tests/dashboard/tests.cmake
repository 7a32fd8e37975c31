zelk_add_test(tst_dashboard_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dashboard_controller.cpp LIBS zelk_fleet)

# The dashboard home: its controller against the loopback server, and the screen driven on a
# display. The machines' tests share the loopback server's data with it.
zelk_add_test(tst_dashboard_home_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dashboard_home_controller.cpp
    ${PROJECT_SOURCE_DIR}/tests/machines/machine_server_data.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_dashboard_home_controller PRIVATE ${PROJECT_SOURCE_DIR}/tests/machines)
zelk_add_ui_test(tst_dashboard_home_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dashboard_home_ui.cpp
    ${PROJECT_SOURCE_DIR}/tests/machines/machine_server_data.h)
target_include_directories(tst_dashboard_home_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/machines)

# Each badge's count against the rows its list shows with that problem filter, through the
# controllers, on the stand-in's demo data and large seed served in this process.
zelk_add_test(tst_problem_counts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_problem_counts.cpp
  LIBS zelk_fleet zelk_test_support zelk_standin_test_support)
# The "go to anything" box (Ctrl+K): its controller against the loopback server, and the real
# workspace driven on a display from the box to the list with the row selected.
zelk_add_test(tst_quick_find SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quick_find.cpp LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_quick_find_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quick_find_ui.cpp ${PROJECT_SOURCE_DIR}/tests/machines/machine_server_data.h)
target_include_directories(tst_quick_find_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/machines)
