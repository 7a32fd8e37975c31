target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app.h ${CMAKE_CURRENT_LIST_DIR}/app.cpp
)
qt_target_qml_sources(zelk_fleet QML_FILES
  Main.qml
  StartupErrorWindow.qml
)
qt_target_qml_sources(zelk_fleet RESOURCES
  assets/icons/nav/bin.svg
  assets/icons/nav/briefcase.svg
  assets/icons/nav/building.svg
  assets/icons/nav/category.svg
  assets/icons/nav/check_circle.svg
  assets/icons/nav/coffee_cup.svg
  assets/icons/nav/coffee_machine.svg
  assets/icons/nav/dashboard.svg
  assets/icons/nav/history.svg
  assets/icons/nav/info.svg
  assets/icons/nav/location.svg
  assets/icons/nav/logout.svg
  assets/icons/nav/menu.svg
  assets/icons/nav/menu_open.svg
  assets/icons/nav/person.svg
  assets/icons/nav/product.svg
  assets/icons/nav/send.svg
)
