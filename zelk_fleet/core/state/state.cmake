# The state every screen controller shares: loading, the last load's failure, the busy flag,
# and the helpers that run a screen's loads and operations.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/outcome.h
  ${CMAKE_CURRENT_LIST_DIR}/screen_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/screen_controller.cpp
)
# Work that needs no screen state (decoding a large answer, preparing a large list) on the worker
# thread, awaited from the window's thread.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/worker.h
  ${CMAKE_CURRENT_LIST_DIR}/worker.cpp
)
# A list of named entries edited in place (site locations, signatories): the kit behind the
# client panel's tabs and the generic site locations screen.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/named_entries_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/named_entries_controller.cpp
)
# The rule for closing a panel or a form that holds typed changes: not while it saves, and not
# without asking when something would be lost.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/close_guard.h
  ${CMAKE_CURRENT_LIST_DIR}/close_guard.cpp
)
# A screen that edits one record at a time in a panel beside its list: the panel's close guard,
# when "New" may open it, and what may take its place.
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/panel_screen_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/panel_screen_controller.cpp
)
# What a list keeps of its view (search, facets, filters, order) across screens and restarts,
# in the preferences store, and the call that forgets every list's view (logout).
target_sources(zelk_fleet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/remembered_view.h
  ${CMAKE_CURRENT_LIST_DIR}/remembered_view.cpp
)
# "Fix next": the row a list with a problem filter selects once a save's reload is in.
target_sources(zelk_fleet PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fix_next.h)
