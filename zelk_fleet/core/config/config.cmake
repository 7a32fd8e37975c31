target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/environment.h ${CMAKE_CURRENT_LIST_DIR}/environment.cpp
)
