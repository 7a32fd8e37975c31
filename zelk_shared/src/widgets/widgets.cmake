# Widgets of the shared package that any page may use: the application's snackbar messages,
# and the controls drawn with the theme's colours and shapes (buttons, card, text field,
# dialog, chip, tooltip, text area, tabs, dropdown, switch).
target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.h
  ${CMAKE_CURRENT_LIST_DIR}/snackbar_queue.cpp
)

# The pieces the controls are drawn with, not types for pages (FocusRing is also the focus ring
# of the application's own controls).
set_source_files_properties(
  src/widgets/controls/ButtonBase.qml
  src/widgets/controls/StateLayer.qml
  src/widgets/controls/ElevationShadow.qml
  src/widgets/controls/FieldOutline.qml
  src/widgets/controls/DropdownEntryContent.qml
  PROPERTIES QT_QML_INTERNAL_TYPE TRUE)
qt_target_qml_sources(zelk_shared QML_FILES
  src/widgets/controls/ButtonBase.qml
  src/widgets/controls/StateLayer.qml
  src/widgets/controls/FocusRing.qml
  src/widgets/controls/ElevationShadow.qml
  src/widgets/controls/FieldOutline.qml
  src/widgets/controls/FilledButton.qml
  src/widgets/controls/TonalButton.qml
  src/widgets/controls/OutlinedButton.qml
  src/widgets/controls/TextButton.qml
  src/widgets/controls/IconButton.qml
  src/widgets/controls/Card.qml
  src/widgets/controls/AppTextField.qml
  src/widgets/controls/AppDialog.qml
  src/widgets/controls/Chip.qml
  src/widgets/controls/AppToolTip.qml
  src/widgets/controls/AppTextArea.qml
  src/widgets/controls/AppTabBar.qml
  src/widgets/controls/AppTabButton.qml
  src/widgets/controls/DropdownEntryContent.qml
  src/widgets/controls/AppDropdown.qml
  src/widgets/controls/AppSwitch.qml
  src/widgets/controls/SwitchTile.qml
  src/widgets/controls/LinearProgress.qml
  src/widgets/controls/RemovableChip.qml
)
