# The About page: its contact address, QR code and actions, the snackbar it shows, and the
# real pages driven on a display.
find_program(ZELK_ZBARIMG zbarimg)

zelk_add_test(tst_about
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_about.cpp
  LIBS zelk_shared)
target_compile_definitions(tst_about PRIVATE
  "ZELK_TEST_CONTACT_EMAIL=\"${ZELK_CONTACT_EMAIL}\""
  "ZELK_TEST_QR_CODE_FILE=\"$<TARGET_PROPERTY:zelk_shared,ZELK_QR_CODE_FILE>\""
  "ZELK_TEST_ZBARIMG=\"${ZELK_ZBARIMG}\"")

zelk_add_test(tst_snackbar_queue
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_snackbar_queue.cpp
  LIBS zelk_shared)

zelk_add_ui_test(tst_about_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_about_ui.cpp)
target_compile_definitions(tst_about_ui PRIVATE "ZELK_TEST_CONTACT_EMAIL=\"${ZELK_CONTACT_EMAIL}\"")
