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
zelk_add_ui_test(tst_bin_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bin_ui.cpp)
