# Machines: the machine record with its request bodies, the completion rules of a machine with
# the context they read per load, and the machine's badge row.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/machine.h ${CMAKE_CURRENT_LIST_DIR}/models/machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/machine_completion_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/machine_completion_rules.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/machines/widgets/MachineCompletionBadges.qml
)
