# The pieces every screen shares: the connection-error classification and the failure
# snackbar's text (C++), the message channel to the window's snackbar, and the QML
# components for load failures, the content screen's frame, the header row, confirmation and
# the snackbar, the mark of a form field that causes a completion badge, the field that edits a
# name in place, the button that shows its progress, the date picker, the empty state of a list,
# the badge that opens what it counts, the sort control and the export action of a list's header;
# and the file dialogs for saving a file and opening an image.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/connection_error_widget.h
  ${CMAKE_CURRENT_LIST_DIR}/connection_error_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages.h
  ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_view.h
  ${CMAKE_CURRENT_LIST_DIR}/image_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/press_outside_watcher.h
  ${CMAKE_CURRENT_LIST_DIR}/press_outside_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/submit_on_enter.h
  ${CMAKE_CURRENT_LIST_DIR}/submit_on_enter.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    core/widgets/ConnectionErrorWidget.qml
    core/widgets/ErrorView.qml
    core/widgets/LoadStateView.qml
    core/widgets/Snackbar.qml
    core/widgets/HeaderRow.qml
    core/widgets/RefreshButton.qml
    core/widgets/ConfirmDialog.qml
    core/widgets/ContentScreen.qml
    core/widgets/CountPill.qml
    core/widgets/DependencyLabel.qml
    core/widgets/LevelBadge.qml
    core/widgets/FieldMark.qml
    core/widgets/LevelBadgeButton.qml
    core/widgets/SearchField.qml
    core/widgets/InlineEditField.qml
    core/widgets/NamedEntryCard.qml
    core/widgets/DiscardChangesGuard.qml
    core/widgets/InfoBox.qml
    core/widgets/ProgressFilledButton.qml
    core/widgets/DatePickerDialog.qml
    core/widgets/EmptyState.qml
    core/widgets/SortControl.qml
    core/widgets/KeyboardListView.qml
    core/widgets/ExportButton.qml
  RESOURCES
    assets/icons/cloud_off.svg
    assets/icons/delete_outline.svg
    assets/icons/error.svg
    assets/icons/menu.svg
    assets/icons/refresh.svg
    assets/icons/search.svg
    assets/icons/warning.svg
    assets/icons/wifi_off.svg
    assets/icons/arrow_upward.svg
    assets/icons/arrow_downward.svg
    assets/icons/export.svg
)
