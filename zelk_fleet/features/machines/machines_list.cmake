# The machines list: its controller with the filters prepared per load, the rows of its cards;
# the content screen at index 2, the page of "/machines", the list pane, the card and the
# form panel.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_filter.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machines_list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machines_list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_selection.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_bulk_run.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_bulk_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_export.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_export.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/machines/screens/MachinesListContent.qml
    features/machines/screens/MachinesListScreen.qml
    features/machines/widgets/MachinesListPane.qml
    features/machines/widgets/MachineCard.qml
    features/machines/widgets/MachineFormPanel.qml
    features/machines/widgets/MachineBulkBar.qml
  RESOURCES
    assets/icons/public.svg
)
