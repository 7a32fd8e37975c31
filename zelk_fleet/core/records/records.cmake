# Reading records from the main server's JSON objects and writing records and request bodies
# back, with the wire's rules for required, optional, null and number members.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_reader.h ${CMAKE_CURRENT_LIST_DIR}/record_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_writer.h ${CMAKE_CURRENT_LIST_DIR}/record_writer.cpp
)
