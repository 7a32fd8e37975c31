zelk_add_test(tst_app_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_helpers.h
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_compile_definitions(tst_app_ui PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
