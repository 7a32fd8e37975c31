# The visit history and the visit page: their controllers against the loopback server, and the
# history's real QML clicked through on a display.
zelk_add_test(tst_visits_list_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_list_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_server_data.h
  LIBS zelk_fleet zelk_test_support)
target_include_directories(tst_visits_list_controller PRIVATE ${CMAKE_CURRENT_LIST_DIR})
zelk_add_ui_test(tst_visits_list_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_list_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_server_data.h)
target_include_directories(tst_visits_list_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR})
