# Clients: the client, signatory and site-location records with their request bodies, the
# derivation of a customer ID from a name, and the completion rules of a client.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/client.h ${CMAKE_CURRENT_LIST_DIR}/models/client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/signatory.h ${CMAKE_CURRENT_LIST_DIR}/models/signatory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/site_location.h ${CMAKE_CURRENT_LIST_DIR}/models/site_location.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.h ${CMAKE_CURRENT_LIST_DIR}/models/customer_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/client_completion_rules.cpp
)

# The clients list, the client form and the detail panel: the list's controller and rows, the
# form's state and the controller of the form screens, the Locations and Signatories tabs, the
# client as a QML value; the content screens at indices 1 and 9, the pages of "/clients",
# "/clients/new" and "/clients/edit", the panel and their widgets.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/client_value.h ${CMAKE_CURRENT_LIST_DIR}/models/client_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/clients_list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/clients_list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_order.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_export.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_state.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_form_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_entries_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_entries_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_locations_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_locations_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_signatories_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_signatories_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_neighbours.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/client_neighbours.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/clients/screens/ClientsListContent.qml
    features/clients/screens/ClientsListScreen.qml
    features/clients/screens/ClientFormContent.qml
    features/clients/screens/ClientFormScreen.qml
    features/clients/widgets/ClientsListPane.qml
    features/clients/widgets/ClientCard.qml
    features/clients/widgets/ClientCompletionBadges.qml
    features/clients/widgets/ClientForm.qml
    features/clients/widgets/ClientFormHost.qml
    features/clients/widgets/ClientDetailPanel.qml
    features/clients/widgets/ClientNeighboursSection.qml
    features/clients/widgets/ClientEntriesTab.qml
  RESOURCES
    assets/icons/add.svg
    assets/icons/arrow_back.svg
    assets/icons/business_outline.svg
    assets/icons/close.svg
    assets/icons/location_off.svg
    assets/icons/person_off.svg
    assets/icons/warning_sign.svg
)
