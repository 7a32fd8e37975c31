# Writing a list to a spreadsheet file: a plain table and its workbook and CSV writers, and a
# list's export (the save dialog, the writing on the worker thread with its progress, the message).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/table_export.h ${CMAKE_CURRENT_LIST_DIR}/table_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_export.h ${CMAKE_CURRENT_LIST_DIR}/list_export.cpp
)
# The workbook library (Debian's libxlsxwriter-dev); only the writer's source sees its header.
target_link_libraries(zelk_fleet PRIVATE PkgConfig::XlsxWriter)
