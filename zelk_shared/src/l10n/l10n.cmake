# The shared string catalogue (English and French) and its unsupported-locale failure.
target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_text.h
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations.h
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations_en.h
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations_en.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations_fr.h
  ${CMAKE_CURRENT_LIST_DIR}/app_shared_localizations_fr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unsupported_locale_error.h
  ${CMAKE_CURRENT_LIST_DIR}/unsupported_locale_error.cpp
)
