# The application's string catalogue (English and French), plural selection, and the
# L10n singleton that resolves the language and follows the system's changes.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations.h
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations_en.h
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations_en.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations_fr.h
  ${CMAKE_CURRENT_LIST_DIR}/app_localizations_fr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale1.h
  ${CMAKE_CURRENT_LIST_DIR}/locale1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/localization.h
  ${CMAKE_CURRENT_LIST_DIR}/localization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plural.h
  ${CMAKE_CURRENT_LIST_DIR}/plural.cpp
)
