target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/api_exception.h ${CMAKE_CURRENT_LIST_DIR}/api_log.h
  ${CMAKE_CURRENT_LIST_DIR}/api_service.h ${CMAKE_CURRENT_LIST_DIR}/api_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_clients.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_machines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_enums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_visits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_service_bin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credential_store.h ${CMAKE_CURRENT_LIST_DIR}/credential_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/idempotency_key.h ${CMAKE_CURRENT_LIST_DIR}/idempotency_key.cpp
)
