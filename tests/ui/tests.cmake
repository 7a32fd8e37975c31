zelk_add_test(tst_app_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_ui.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/fake_desktop_portal.h
  ${PROJECT_SOURCE_DIR}/tests/support/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
# Plays the desktop portal on the test bus, which every test that shows a window reads: alone.
set_tests_properties(tst_app_ui PROPERTIES RUN_SERIAL TRUE)
target_compile_definitions(tst_app_ui PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")

# The real workspace against a loopback server that answers every list: what each screen asks.
zelk_add_test(tst_workspace_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_workspace_ui.cpp
    ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_include_directories(tst_workspace_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)
