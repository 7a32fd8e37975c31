# Visits: the records, page and query; a page cut into reports; the dates as shown; the names
# reports are written under; and the two read operations against the loopback server.
zelk_add_test(tst_visits_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_records.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_test_text.h
  LIBS zelk_fleet)
zelk_add_test(tst_visit_grouping
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visit_grouping.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_test_text.h
  LIBS zelk_fleet)
zelk_add_test(tst_visit_dates
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visit_dates.cpp ${CMAKE_CURRENT_LIST_DIR}/fixed_time_zone.h
  LIBS zelk_fleet)
zelk_add_test(tst_visit_report_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visit_report_file.cpp ${CMAKE_CURRENT_LIST_DIR}/fixed_time_zone.h
  LIBS zelk_fleet)
zelk_add_test(tst_visits_api
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_visits_api.cpp ${CMAKE_CURRENT_LIST_DIR}/visit_test_text.h
  LIBS zelk_fleet zelk_test_support)
