zelk_add_test(tst_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp LIBS zelk_fleet zelk_test_support)
zelk_add_test(tst_startup_without_keyring SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup_without_keyring.cpp
  LIBS zelk_fleet zelk_fleetplugin zelk_sharedplugin zelk_test_support)
# No Secret Service: the session bus address leads nowhere.
set_tests_properties(tst_startup_without_keyring PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zelk-no-bus")
