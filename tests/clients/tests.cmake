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
