zelk_add_test(tst_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_net.cpp LIBS zelk_shared zelk_test_support)
