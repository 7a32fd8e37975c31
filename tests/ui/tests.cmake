# The real app started as its main() starts it, on the shared fixture: activation against a
# loopback server, the workspace with its sidebar and history, About, logout; its pictures.
zelk_add_ui_test(tst_app_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_ui.cpp)

# The real workspace against a loopback server that answers every list: what each screen asks.
zelk_add_ui_test(tst_workspace_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_workspace_ui.cpp
    ${PROJECT_SOURCE_DIR}/tests/clients/form_test_support.h)
target_include_directories(tst_workspace_ui PRIVATE ${PROJECT_SOURCE_DIR}/tests/clients)

# The dashboard's badges opening their lists filtered to their problem, in the real workspace.
zelk_add_ui_test(tst_problem_filters_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_problem_filters_ui.cpp)

# The lists open as the user left them: back from the dashboard, and after a restart.
zelk_add_ui_test(tst_remembered_views_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_remembered_views_ui.cpp)
