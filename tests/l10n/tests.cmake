# The string catalogues, plural selection, language resolution and the live language switch.
zelk_add_test(tst_localization
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_localization.cpp
  LIBS zelk_fleet zelk_fleetplugin Qt6::DBus)
