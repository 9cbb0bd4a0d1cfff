# Who publishes the programs, said once for the Debian package and the
# Windows programs alike: the maintainer field names the developers, and
# packaging/copyright's first "Copyright" line is the copyright notice.
set(CPACK_PACKAGE_CONTACT "frameturn developers <frameturn@example.org>" CACHE STRING
    "Maintainer of the Debian package")
string(REGEX REPLACE " *<.*$" "" PROJECT_PUBLISHER "${CPACK_PACKAGE_CONTACT}")
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright PROJECT_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT PROJECT_COPYRIGHT)
  message(FATAL_ERROR "packaging/copyright has no line that begins with \"Copyright \"")
endif()
