# Writing a list to a spreadsheet file: a plain table and its workbook and CSV writers.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/table_export.h ${CMAKE_CURRENT_LIST_DIR}/table_export.cpp
)
# The workbook library (Debian's libxlsxwriter-dev); only the writer's source sees its header.
target_link_libraries(zelk_fleet PRIVATE PkgConfig::XlsxWriter)
