# Read by CPack before it makes the .deb. Without dpkg-shlibdeps the package would name none of
# the libraries the program links, install on a machine that lacks them and fail to start there;
# without file CPack cannot tell which files to strip and to scan.
cmake_policy(SET CMP0109 NEW) # a tool must be executable, not only readable
foreach(tool IN ITEMS dpkg-shlibdeps file)
    find_program(tool_path_${tool} ${tool})
    if(NOT tool_path_${tool})
        message(FATAL_ERROR "The .deb needs ${tool}, which is not installed "
                            "(Debian packages dpkg-dev and file; scripts/build-package.sh "
                            "installs them).")
    endif()
endforeach()

# Sets VARIABLE to the Debian package that holds FILE, or stops.
function(package_holding file variable)
    execute_process(COMMAND dpkg-query --search ${file} OUTPUT_VARIABLE owner
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "No installed Debian package holds ${file}.")
    endif()
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
    set(${variable} ${owner} PARENT_SCOPE)
endfunction()

# Qt loads its X11 platform plugin when the program starts, out of dpkg-shlibdeps' sight. In
# Debian 12 it is in libqt6gui6, which the program links anyway; Debian 13 moved it into
# qt6-qpa-plugins, which libqt6gui6 only recommends.
package_holding(${CPACK_MONITOR_STACK_XCB_PLUGIN} plugin_package)
package_holding(${CPACK_MONITOR_STACK_QT_GUI} gui_package)
if(NOT plugin_package STREQUAL gui_package)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${plugin_package}")
endif()
