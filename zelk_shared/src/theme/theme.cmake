# The theme as the controls read it: the colour roles and shapes of one theme (plain values)
# and the Theme singleton holding the one in effect, which the application keeps up to date.
target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/color_scheme.h
  ${CMAKE_CURRENT_LIST_DIR}/theme_data.h ${CMAKE_CURRENT_LIST_DIR}/theme_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme.h ${CMAKE_CURRENT_LIST_DIR}/theme.cpp
)
