# Machines: the records and request bodies, the serial forms and temporary serials, the
# completion rules with their badge entries, the operations against the loopback server, and
# the badge row drawn on a display.
zelk_add_test(tst_machines_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_records.cpp ${CMAKE_CURRENT_LIST_DIR}/machine_test_text.h
  LIBS zelk_fleet)
zelk_add_test(tst_machine_identifiers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machine_identifiers.cpp
  LIBS zelk_shared)
zelk_add_test(tst_machines_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/machine_test_text.h
  LIBS zelk_fleet)
zelk_add_test(tst_machines_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_api.cpp ${CMAKE_CURRENT_LIST_DIR}/machine_test_text.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_machine_badges_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machine_badges_ui.cpp)
# The machines list: the filters prepared per load, its controller against the loopback server,
# and the screen clicked through on a display.
zelk_add_test(tst_machines_list_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_list_controller.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_machines_list_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_list_ui.cpp)
# Several machines changed at once: the picking rules and the run of one request per machine
# against the loopback server, and the same clicked through on a display.
zelk_add_test(tst_machines_bulk
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_bulk.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_machines_bulk_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_bulk_ui.cpp)
# The orders chosen in the machines list's header, through its controller.
zelk_add_test(tst_machines_list_sort
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machines_list_sort.cpp
  LIBS zelk_fleet zelk_test_support)

# The machine form screens: the controller against the loopback server, and the real QML
# clicked through on a display.
zelk_add_test(tst_machine_form_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machine_form_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/machine_server_data.h
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_machine_form_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machine_form_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/machine_server_data.h)
