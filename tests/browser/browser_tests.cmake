# The example documents in headless Chromium, driven from Node.js with the packages of
# tools/browser (installed there by tools/install-build-deps with npm ci):
# - browser.documents (label browser): desktop, tablet and phone widths, print, the search box,
#   and reports holding HTML that would run code, against the templates' Content-Security-Policy;
# - browser.quality (labels browser, quality): Lighthouse and html-validate; ctest -LE quality
#   leaves it out where those tools are missing;
# - browser.csp_hashes: the hashes in the templates' policies match their style and script;
# - browser.index: convert's index.html at every width, without script, its search from the
#   keyboard, and with 100,000 items the time to the first results (printed).
# Not in the Windows build (no browser under Wine). A missing node, Chromium or package fails
# the tests: only their labels leave them out.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_program(RPTLINK_NODE NAMES node nodejs)
if(RPTLINK_NODE)
  set(browser_node ${RPTLINK_NODE})
else()
  message(WARNING "node not found: the browser tests (label browser) will fail; tools/install-build-deps installs it")
  set(browser_node ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/missing-node.cmake)
endif()
set(browser_args --rptlink $<TARGET_FILE:rptlink_cli> --examples ${PROJECT_SOURCE_DIR}/examples
    --database ${display_names_db})
add_test(NAME browser.documents
  COMMAND ${browser_node} ${CMAKE_CURRENT_LIST_DIR}/documents.mjs ${browser_args}
          --work ${CMAKE_BINARY_DIR}/test-tmp/browser-documents)
set_tests_properties(browser.documents PROPERTIES LABELS browser FIXTURES_REQUIRED display_names
  TIMEOUT 300 RESOURCE_LOCK chromium)
# Lighthouse's scores and the validator's findings do not depend on the compiler: once, in the
# build without sanitizers.
if(NOT RPTLINK_SANITIZE)
  add_test(NAME browser.quality
    COMMAND ${browser_node} ${CMAKE_CURRENT_LIST_DIR}/quality.mjs ${browser_args}
            --work ${CMAKE_BINARY_DIR}/test-tmp/browser-quality)
  set_tests_properties(browser.quality PROPERTIES LABELS "browser;quality" FIXTURES_REQUIRED display_names
    TIMEOUT 300 RESOURCE_LOCK chromium)
endif()
add_test(NAME browser.index
  COMMAND ${browser_node} ${CMAKE_CURRENT_LIST_DIR}/index.mjs ${browser_args}
          --work ${CMAKE_BINARY_DIR}/test-tmp/browser-index)
set_tests_properties(browser.index PROPERTIES LABELS browser TIMEOUT 300 RESOURCE_LOCK chromium)
add_test(NAME browser.csp_hashes
  COMMAND ${browser_node} ${PROJECT_SOURCE_DIR}/tools/browser/csp-hashes.mjs --check)
set_tests_properties(browser.csp_hashes PROPERTIES LABELS browser)

# Reports in windows-1252 and in UTF-8, with item names and a display name beyond ASCII: every
# character shows in every document, page and the index.
add_test(NAME browser.encodings
  COMMAND ${browser_node} ${CMAKE_CURRENT_LIST_DIR}/encodings.mjs --rptlink $<TARGET_FILE:rptlink_cli>
          --examples ${PROJECT_SOURCE_DIR}/examples --make-database $<TARGET_FILE:rptlink-make-database>
          --work ${CMAKE_BINARY_DIR}/test-tmp/browser-encodings)
set_tests_properties(browser.encodings PROPERTIES LABELS browser TIMEOUT 300 RESOURCE_LOCK chromium)
