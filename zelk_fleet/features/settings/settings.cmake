# The About page of the app: the content screen and the page of the "/about" route.
qt_target_qml_sources(zelk_fleet QML_FILES
  features/settings/screens/AboutContent.qml
  features/settings/screens/AboutScreen.qml
)
