# Enumerations: the records of the enumerations export (the operator company, machine types,
# and the site locations of the clients feature).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/enums.h ${CMAKE_CURRENT_LIST_DIR}/models/enums.cpp
)
