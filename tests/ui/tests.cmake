zelk_add_test(tst_app_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_ui.cpp
  ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.h
  ${PROJECT_SOURCE_DIR}/tests/core/theme/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
target_include_directories(tst_app_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/core/theme)
# Takes the desktop portal's name on the test bus, as the theme's tests do: never both at once.
set_property(TEST tst_app_ui APPEND PROPERTY RESOURCE_LOCK desktop_portal)
target_compile_definitions(tst_app_ui PRIVATE "ZELK_SCREENSHOT_DIR=\"${PROJECT_BINARY_DIR}/screenshots\"")
