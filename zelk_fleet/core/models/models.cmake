# The base of every list a screen shows: records held once, a vector of shown indices for
# filtering and sorting, roles read from the record. The enumerations of the data-quality rules
# and the short text of a badge.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_list_model_base.h ${CMAKE_CURRENT_LIST_DIR}/record_list_model_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/dependency_state.h
  ${CMAKE_CURRENT_LIST_DIR}/badge_label.h
)

# The entries of a dropdown, for lists a controller builds (AppDropdown reads them with get()).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dropdown_entry_model.h ${CMAKE_CURRENT_LIST_DIR}/dropdown_entry_model.cpp
)

# The orders a user chooses in a list's header: ranks per sort key, and the default order sorted
# stably by them.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sort_order.h ${CMAKE_CURRENT_LIST_DIR}/sort_order.cpp
)
