# Visits: the visit record with its page and query, the grouping of a page into reports, the
# visit dates as shown and the names under which reports are written.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/visit.h ${CMAKE_CURRENT_LIST_DIR}/models/visit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/visit_group.h ${CMAKE_CURRENT_LIST_DIR}/models/visit_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/visit_dates.h ${CMAKE_CURRENT_LIST_DIR}/models/visit_dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/visit_report_file.h ${CMAKE_CURRENT_LIST_DIR}/models/visit_report_file.cpp
)
