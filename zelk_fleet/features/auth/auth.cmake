target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/auth_controller.h ${CMAKE_CURRENT_LIST_DIR}/controllers/auth_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/pairing_controller.h ${CMAKE_CURRENT_LIST_DIR}/controllers/pairing_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/activation_countdown.h ${CMAKE_CURRENT_LIST_DIR}/controllers/activation_countdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/splash_controller.h ${CMAKE_CURRENT_LIST_DIR}/controllers/splash_controller.cpp
)
qt_target_qml_sources(zelk_fleet QML_FILES
  features/auth/screens/SplashScreen.qml
  features/auth/screens/PairingScreen.qml
)
