# tests of this area
zelk_add_test(tst_theme
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/theme/tst_app_theme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/theme/fake_desktop_portal.h
    ${CMAKE_CURRENT_LIST_DIR}/theme/fake_desktop_portal.cpp
  LIBS zelk_fleet zelk_fleetplugin)
