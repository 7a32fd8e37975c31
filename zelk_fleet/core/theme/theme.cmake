# The visual theme: Material 3 colour generation (HCT, tonal palettes, dynamic colour
# roles), the two application themes, and the system's light/dark preference. The theme's
# value types and the Theme singleton the controls read live in the shared package.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/color_math.h ${CMAKE_CURRENT_LIST_DIR}/color_math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewing_conditions.h ${CMAKE_CURRENT_LIST_DIR}/viewing_conditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cam16.h ${CMAKE_CURRENT_LIST_DIR}/cam16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hct.h ${CMAKE_CURRENT_LIST_DIR}/hct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hct_solver.h ${CMAKE_CURRENT_LIST_DIR}/hct_solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tonal_palette.h
  ${CMAKE_CURRENT_LIST_DIR}/contrast.h ${CMAKE_CURRENT_LIST_DIR}/contrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dynamic_scheme.h ${CMAKE_CURRENT_LIST_DIR}/dynamic_scheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dynamic_color.h ${CMAKE_CURRENT_LIST_DIR}/dynamic_color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/material_colors.h ${CMAKE_CURRENT_LIST_DIR}/material_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scheme_colors.h ${CMAKE_CURRENT_LIST_DIR}/scheme_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_logging.h ${CMAKE_CURRENT_LIST_DIR}/theme_logging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_color_scheme.h ${CMAKE_CURRENT_LIST_DIR}/system_color_scheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portal_color_scheme_source.h ${CMAKE_CURRENT_LIST_DIR}/portal_color_scheme_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry_color_scheme_source.h ${CMAKE_CURRENT_LIST_DIR}/registry_color_scheme_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_theme.h ${CMAKE_CURRENT_LIST_DIR}/app_theme.cpp
)
