target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/errors.h ${CMAKE_CURRENT_LIST_DIR}/errors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_value.h ${CMAKE_CURRENT_LIST_DIR}/json_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal_text.h ${CMAKE_CURRENT_LIST_DIR}/decimal_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iso_date_time.h ${CMAKE_CURRENT_LIST_DIR}/iso_date_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transport_error.h ${CMAKE_CURRENT_LIST_DIR}/transport_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_exchange.h ${CMAKE_CURRENT_LIST_DIR}/http_exchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_token.h
  ${CMAKE_CURRENT_LIST_DIR}/http_request_encoder.h ${CMAKE_CURRENT_LIST_DIR}/http_request_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_response_reader.h ${CMAKE_CURRENT_LIST_DIR}/http_response_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_gzip_inflater.h ${CMAKE_CURRENT_LIST_DIR}/http_gzip_inflater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket_watch.h ${CMAKE_CURRENT_LIST_DIR}/socket_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_encoding.h ${CMAKE_CURRENT_LIST_DIR}/url_encoding.cpp
)
