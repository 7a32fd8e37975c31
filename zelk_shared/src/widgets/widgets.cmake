# Widgets of the shared package that any page may use: the application's snackbar messages.
target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.h
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.cpp
)
