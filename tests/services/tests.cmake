zelk_add_test(tst_api_service SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_service.cpp LIBS zelk_fleet zelk_test_support zelk_standin_lib)
