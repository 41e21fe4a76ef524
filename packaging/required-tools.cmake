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
