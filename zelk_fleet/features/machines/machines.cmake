# Machines: the machine record with its request bodies, the completion rules of a machine with
# the context they read per load, the machine a form's values describe (for the marks of its
# fields), and the machine's badge row.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/machine.h ${CMAKE_CURRENT_LIST_DIR}/models/machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/machine_completion_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/machine_completion_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_form_marks.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/machine_form_marks.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/machines/widgets/MachineCompletionBadges.qml
)
