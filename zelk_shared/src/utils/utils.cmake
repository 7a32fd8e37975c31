target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/data_migration_service.h ${CMAKE_CURRENT_LIST_DIR}/data_migration_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences.h ${CMAKE_CURRENT_LIST_DIR}/preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_text.h ${CMAKE_CURRENT_LIST_DIR}/display_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_text.h ${CMAKE_CURRENT_LIST_DIR}/search_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/id_generator.h ${CMAKE_CURRENT_LIST_DIR}/id_generator.cpp
)
