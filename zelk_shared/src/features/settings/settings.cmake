# The shared About page: its actions object, its QML page, the contact address and the
# QR code of that address.

# The one contact address. It is compiled into the page's actions and encoded into the
# QR code from this single value, so what is shown, copied, sent and scanned cannot differ.
set(ZELK_CONTACT_EMAIL "contact@zelk-fleet.example" CACHE STRING
    "Contact e-mail address shown on the About page and encoded in its QR code")

target_sources(zelk_shared PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/screens/about_content.h
  ${CMAKE_CURRENT_LIST_DIR}/screens/about_content.cpp
)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/screens/about_content.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "ZELK_CONTACT_EMAIL=\"${ZELK_CONTACT_EMAIL}\"")

# The cards are parts of the page, not types for other pages.
set_source_files_properties(
  src/features/settings/screens/AboutCard.qml
  src/features/settings/screens/AboutContactCard.qml
  PROPERTIES QT_QML_INTERNAL_TYPE TRUE)
qt_target_qml_sources(zelk_shared QML_FILES
  src/features/settings/screens/AboutContent.qml
  src/features/settings/screens/AboutCard.qml
  src/features/settings/screens/AboutContactCard.qml
)

# The QR code of the contact address, generated at build time and packaged at
# qrc:/zelk_shared/assets/images/qr_code_email.png.
find_program(ZELK_QRENCODE qrencode REQUIRED)
set(zelk_qr_code_file "${CMAKE_CURRENT_BINARY_DIR}/assets/images/qr_code_email.png")
add_custom_command(
  OUTPUT "${zelk_qr_code_file}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/assets/images"
  COMMAND "${ZELK_QRENCODE}" -t PNG -s 8 -m 2 -o "${zelk_qr_code_file}" "${ZELK_CONTACT_EMAIL}"
  COMMENT "Encoding the contact address as a QR code"
  VERBATIM
)
qt_add_resources(zelk_shared "zelk_shared_qr_code"
  PREFIX "/zelk_shared"
  BASE "${CMAKE_CURRENT_BINARY_DIR}"
  FILES "${zelk_qr_code_file}"
)
# Where the generated image is, for the test that scans it.
set_property(TARGET zelk_shared PROPERTY ZELK_QR_CODE_FILE "${zelk_qr_code_file}")

# The package's icons, at qrc:/zelk_shared/assets/icons/ (the check mark is the selected
# chip's, the arrow the dropdown's, the cross the removable chip's).
qt_add_resources(zelk_shared "zelk_shared_icons"
  PREFIX "/zelk_shared"
  BASE "${CMAKE_CURRENT_SOURCE_DIR}"
  FILES
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/menu.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/email.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/content_copy.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/open_in_new.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/check.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/arrow_drop_down.svg"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/close.svg"
)

