# Tests of the stand-in servers: each starts them in this process on free
# loopback ports over a temporary data folder and talks to them over HTTP.
add_library(zelk_standin_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/standin_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/standin_test_support.cpp)
target_include_directories(zelk_standin_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelk_standin_test_support PUBLIC zelk_standin_lib Qt6::Network Qt6::Test)

foreach(test_name pairing clients machines settings visits bin bad_input storage seed executable idempotency
        compression)
  zelk_add_test(tst_standin_${test_name}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin_${test_name}.cpp
    LIBS zelk_standin_test_support zelk_standin_lib Qt6::Network)
endforeach()

# The visits' queries are also sent exactly as the app encodes them.
target_link_libraries(tst_standin_visits PRIVATE zelk_shared)
# The compressed answers are inflated as the app inflates them.
target_link_libraries(tst_standin_compression PRIVATE zelk_shared)

# Runs the zelk-standin executable itself, as an administrator would.
target_compile_definitions(tst_standin_executable PRIVATE ZELK_STANDIN_EXE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_standin_executable zelk-standin)
