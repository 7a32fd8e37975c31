zelk_add_test(tst_pairing_service SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pairing_service.cpp LIBS zelk_shared zelk_test_support)
zelk_add_test(tst_activation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_activation.cpp LIBS zelk_fleet zelk_test_support)
