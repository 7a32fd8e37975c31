# Clients: the client, signatory and site-location records with their request bodies, the
# derivation of a customer ID from a name, and the completion rules of a client.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/client.h ${CMAKE_CURRENT_LIST_DIR}/models/client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/signatory.h ${CMAKE_CURRENT_LIST_DIR}/models/signatory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/site_location.h ${CMAKE_CURRENT_LIST_DIR}/models/site_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.h ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/completion_level.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.cpp
)
