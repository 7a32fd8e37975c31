# Tests of the stand-in servers: each starts them in this process on free
# loopback ports over a temporary data folder and talks to them over HTTP.
add_library(zelk_standin_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/standin_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/standin_test_support.cpp)
target_include_directories(zelk_standin_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelk_standin_test_support PUBLIC zelk_standin_lib Qt6::Network Qt6::Test)

set(ZELK_STANDIN_TEST_LIBS zelk_standin_test_support zelk_standin_lib Qt6::Network)
zelk_add_test(tst_standin_pairing SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin_pairing.cpp
  LIBS ${ZELK_STANDIN_TEST_LIBS})
zelk_add_test(tst_standin_clients SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin_clients.cpp
  LIBS ${ZELK_STANDIN_TEST_LIBS})
