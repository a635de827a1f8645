# The item report document beyond the test program: its databases, the command-line host's
# item-doc, the example document in a real browser, and hosts with another C run-time.
target_link_libraries(item_document_tests PRIVATE SQLite::SQLite3)
