# Fails when a file includes a header of a folder that is not below its own. platform/'s folders
# go text < application < grid, controls (grid and controls do not use each other), and stack/
# uses none of them. Includes in platform/ name their folder, so a bare one is a fault too.
#   cmake -DSOURCE_DIR=<top folder> -P include_direction.cmake
set(rank_stack 0)
set(rank_text 1)
set(rank_application 2)
set(rank_grid 3)
set(rank_controls 3)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/stack/*.h ${SOURCE_DIR}/stack/*.cpp
    ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
if(NOT files)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}/stack or ${SOURCE_DIR}/platform")
endif()

set(faults "")
foreach(file IN LISTS files)
    if(file MATCHES "^stack/")
        set(own stack)
    elseif(file MATCHES "^platform/([a-z]+)/")
        set(own ${CMAKE_MATCH_1})
    else()
        list(APPEND faults "${file}: outside every folder of platform/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "\"([^\"/]+)(/?)" quoted "${line}")
        set(folder ${CMAKE_MATCH_1})
        if(CMAKE_MATCH_2 STREQUAL "")
            if(NOT own STREQUAL stack)
                list(APPEND faults "${file}: ${line} names no folder")
            endif()
        elseif(DEFINED rank_${folder} AND NOT folder STREQUAL own
               AND NOT rank_${folder} LESS rank_${own})
            list(APPEND faults "${file}: ${line} runs up from ${own}/ to ${folder}/")
        endif()
    endforeach()
endforeach()

list(LENGTH files checked)
if(faults)
    list(JOIN faults "\n" listed)
    message(NOTICE "${listed}")
    message(FATAL_ERROR "includes against the folders' order")
endif()
message(STATUS "${checked} files include only their own folder or those below it")
