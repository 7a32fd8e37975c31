# Enumerations: the records of the enumerations export (the operator company, machine types,
# and the site locations of the clients feature).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/enums.h ${CMAKE_CURRENT_LIST_DIR}/models/enums.cpp
)

# The machine types screen: its controller, the content screen at index 4, the page of
# "/machine-types", and its row and edit panel.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_types_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_types_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/enums/screens/MachineTypesContent.qml
    features/enums/screens/MachineTypesScreen.qml
    features/enums/widgets/MachineTypeRow.qml
    features/enums/widgets/MachineTypePanel.qml
)
