# The base of every list a screen shows: records held once, a vector of shown indices for
# filtering and sorting, roles read from the record. The enumerations of the data-quality rules.
# The hash, the places and the set of texts for the tables and reference sets of one load.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_list_model_base.h ${CMAKE_CURRENT_LIST_DIR}/record_list_model_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/dependency_state.h
  ${CMAKE_CURRENT_LIST_DIR}/text_hash.h
  ${CMAKE_CURRENT_LIST_DIR}/text_places.h
  ${CMAKE_CURRENT_LIST_DIR}/text_set.h ${CMAKE_CURRENT_LIST_DIR}/text_set.cpp
)

# The entries of a dropdown, for lists a controller builds (AppDropdown reads them with get()).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dropdown_entry_model.h ${CMAKE_CURRENT_LIST_DIR}/dropdown_entry_model.cpp
)
