# The machine form screens: the controller of the form, the machine as a QML value, the content
# screen at index 10 and the page of "/machines/new" and "/machines/edit", and their body.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/machine_value.h ${CMAKE_CURRENT_LIST_DIR}/models/machine_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_form_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_form_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/machines/screens/MachineFormContent.qml
    features/machines/screens/MachineFormScreen.qml
    features/machines/widgets/MachineFormHost.qml
    features/machines/widgets/MachineForm.qml
)
