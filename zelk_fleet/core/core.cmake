target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/service_registry.h ${CMAKE_CURRENT_LIST_DIR}/service_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigation/navigator.h ${CMAKE_CURRENT_LIST_DIR}/navigation/navigator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_services.h ${CMAKE_CURRENT_LIST_DIR}/app_services.cpp
)
