# Enumerations and machine types: the records of the enumerations export, and the operations
# of ApiService on it and on machine types against the loopback server.
zelk_add_test(tst_enums_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_enums_records.cpp
  LIBS zelk_fleet)
zelk_add_test(tst_enums_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_enums_api.cpp
  LIBS zelk_fleet zelk_test_support)

# The machine types screen: its controller against the loopback server, and the real QML
# driven on a display.
zelk_add_test(tst_enums_machine_types_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_enums_machine_types_controller.cpp
  LIBS zelk_fleet zelk_test_support)
zelk_add_ui_test(tst_enums_machine_types_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_enums_machine_types_ui.cpp)
