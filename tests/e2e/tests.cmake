zelk_add_test(tst_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_end_to_end.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_end_to_end PRIVATE ZELK_STANDIN_EXECUTABLE="$<TARGET_FILE:zelk-standin>")
add_dependencies(tst_end_to_end zelk-standin)
target_compile_definitions(tst_end_to_end PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
