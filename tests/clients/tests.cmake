# Clients: the records and request bodies, and their operations against the loopback server.
zelk_add_test(tst_clients_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_records.cpp ${CMAKE_CURRENT_LIST_DIR}/client_test_text.h
  LIBS zelk_fleet)
zelk_add_test(tst_clients_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_api.cpp ${CMAKE_CURRENT_LIST_DIR}/client_test_text.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_clients_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/client_test_text.h
  LIBS zelk_fleet)

# The clients list: its controller against the loopback server, and the screen driven on a
# display.
zelk_add_test(tst_clients_list_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_list_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/client_test_text.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_clients_list_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_list_ui.cpp)
# The orders chosen in the clients list's header, through its controller.
zelk_add_test(tst_clients_list_sort
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_list_sort.cpp
  LIBS zelk_fleet zelk_test_support)
# The client form, its screens and the detail panel's tabs: the form's state, the controllers
# against the loopback server, and the real QML clicked through on a display.
zelk_add_test(tst_clients_form_state
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_form_state.cpp ${CMAKE_CURRENT_LIST_DIR}/client_test_text.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_clients_form_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_form_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/form_test_support.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_clients_entries_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_entries_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/form_test_support.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_clients_form_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clients_form_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/form_test_support.h)
