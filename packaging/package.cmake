# The Debian package: `cpack -G DEB` in a build folder. It holds the install rules' files alone:
# the program and its desktop files, never tests or benchmarks.

include(GNUInstallDirs)
set(package_docs ${CMAKE_INSTALL_DATADIR}/doc/monitor-stack)

# Debian's copyright file carries the licence text from LICENSE, indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*\n(Permission)" "\\1" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright @ONLY)

# Compressed when configuring (gzip -n: no name or time inside, the same bytes every time).
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog OUTPUT_FILE ${changelog}
    COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog} DESTINATION ${package_docs})

set(CPACK_PACKAGE_NAME monitor-stack)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The monitor stack developers <maintainers@monitor-stack.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stack of monitor records with search by price")
set(CPACK_STRIP_FILES ON)
# Debian's folders are 755 whatever the umask of the user who packs (002 on Debian 13).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/monitorstack/monitor-stack)
# The Qt libraries come from the binary's own links; the captions are laid out for Liberation
# Sans and clip in wider fonts. FreeSans draws the pictures of control characters (U+2400 to
# U+2421), which no other font Debian installs with Qt has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/required-tools.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-freefont-ttf")
# Qt's own strings in the user's language; without them the program works, in English there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A one-window desktop program that keeps a stack of monitor records in memory.
Each record holds a maker, a model, a frequency and a price. Records are
pushed from four input fields; the top record can be removed, the stack
emptied, and a record looked up by its price. A grid always lists the
records from the top of the stack down.

Nothing is saved: the stack is gone when the program ends.")

include(CPack)
