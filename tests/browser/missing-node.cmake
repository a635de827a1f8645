# Stands in for a browser test where the configure step found no node: the test fails and says
# so (tools/install-build-deps installs npm and with it Node.js; ctest -LE browser leaves the
# browser tests out).
message(FATAL_ERROR "node was not found when the build was configured: run tools/install-build-deps and configure again")
