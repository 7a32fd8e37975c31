# Clients: the client, signatory and site-location records with their request bodies, the
# derivation of a customer ID from a name, and the completion rules of a client.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/client.h ${CMAKE_CURRENT_LIST_DIR}/models/client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/signatory.h ${CMAKE_CURRENT_LIST_DIR}/models/signatory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/site_location.h ${CMAKE_CURRENT_LIST_DIR}/models/site_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.h ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/completion_level.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.cpp
)

# The clients list: its controller, its rows and the form state of its detail panel; the
# content screen, the "/clients" page, and their widgets.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/clients_list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/clients_list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_state.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_state.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/clients/screens/ClientsListContent.qml
    features/clients/screens/ClientsListScreen.qml
    features/clients/widgets/ClientsListPane.qml
    features/clients/widgets/ClientCard.qml
    features/clients/widgets/ClientCompletionBadges.qml
    features/clients/widgets/ClientPanelPlaceholder.qml
  RESOURCES
    assets/icons/add.svg
    assets/icons/close.svg
    assets/icons/business_outline.svg
    assets/icons/warning_sign.svg
)
