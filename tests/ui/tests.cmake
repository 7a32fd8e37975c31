zelk_add_test(tst_app_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_ui.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support Qt6::QuickTest DISPLAY)
