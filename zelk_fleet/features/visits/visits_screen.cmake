# The visit history and the visit page: their controllers with the report download they share,
# the content screen at index 3, the pages of "/visits" and "/visits/detail", and their parts.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_report_download.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_report_download.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visits_list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visits_list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_export.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_detail_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/controllers/visit_detail_controller.cpp
)
qt_target_qml_sources(zelk_fleet
  QML_FILES
    features/visits/screens/VisitsListContent.qml
    features/visits/screens/VisitsListScreen.qml
    features/visits/screens/VisitDetailScreen.qml
    features/visits/widgets/VisitFilterBar.qml
    features/visits/widgets/VisitPaginationBar.qml
    features/visits/widgets/VisitGroupCard.qml
    features/visits/widgets/VisitDetailsPanel.qml
    features/visits/widgets/VisitDetailSection.qml
    features/visits/widgets/VisitDetailRow.qml
    features/visits/widgets/VisitRemarksBox.qml
    features/visits/widgets/VisitReportButtons.qml
  RESOURCES
    assets/icons/calendar.svg
    assets/icons/chevron_left.svg
    assets/icons/chevron_right.svg
    assets/icons/first_page.svg
    assets/icons/last_page.svg
    assets/icons/clear_all.svg
    assets/icons/visibility.svg
    assets/icons/download.svg
    assets/icons/pdf.svg
    assets/icons/touch.svg
    assets/icons/notes.svg
)
