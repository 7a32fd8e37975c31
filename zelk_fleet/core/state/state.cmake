# The state every screen controller shares: loading, the last load's failure, the busy flag,
# and the helpers that run a screen's loads and operations.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/outcome.h
  ${CMAKE_CURRENT_LIST_DIR}/screen_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/screen_controller.cpp
)
