# Widgets of the shared package that any page may use: the snackbar.
target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.h
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.cpp
)
qt_target_qml_sources(zelk_shared QML_FILES
  src/widgets/SharedSnackbar.qml
)
