# The recycle bin: its records, the rules of its cards, its controller, the content screen at
# index 11, the tab, the card and its detail sections.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/bin_models.h ${CMAKE_CURRENT_LIST_DIR}/models/bin_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/bin_rules.h ${CMAKE_CURRENT_LIST_DIR}/controllers/bin_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/bin_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/bin_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/bin/screens/BinContent.qml
    features/bin/widgets/BinNavItem.qml
    features/bin/widgets/BinItemCard.qml
    features/bin/widgets/BinDetailSection.qml
  RESOURCES
    assets/icons/people.svg
    assets/icons/restore.svg
    assets/icons/delete_forever.svg
    assets/icons/sync.svg
    assets/icons/list.svg
)
