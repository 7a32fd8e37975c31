target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/pairing_models.h ${CMAKE_CURRENT_LIST_DIR}/models/pairing_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pairing_service.h ${CMAKE_CURRENT_LIST_DIR}/pairing_service.cpp
)
