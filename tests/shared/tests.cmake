zelk_add_test(tst_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_net.cpp ${CMAKE_CURRENT_LIST_DIR}/test_certificates.h
  LIBS zelk_shared zelk_test_support)
zelk_add_test(tst_http_wire SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_http_wire.cpp LIBS zelk_shared zelk_test_support
  zelk_standin_lib)
zelk_add_test(tst_log_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_log_text.cpp LIBS zelk_log_text)
zelk_add_test(tst_search_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_search_text.cpp LIBS zelk_shared)
