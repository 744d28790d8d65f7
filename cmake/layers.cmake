# Include roots per layer. Each layer's library sees the headers of its own folder and, through
# the libraries it links, those of the layers below it, and nothing else: a root is a folder of
# the build tree holding a link named like the layer's folder to that folder, so
# `#include "scene/views.h"` fails to compile in a library that does not link the scene.
# scripts/check-layers.sh keeps the same order and says which include is wrong.
set(NUMERATE_LAYER_ROOTS "${CMAKE_BINARY_DIR}/layers")

# numerate_layer(TARGET FOLDER [EXCEPT SUBFOLDER...]): TARGET's root shows FOLDER (a path
# below the source tree such as "engine" or "platform/sdl"); the subfolders named after
# EXCEPT stay out of it (the backends of platform/, libraries of their own).
function(numerate_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
    string(REPLACE "/" "-" name "${folder}")
    set(root "${NUMERATE_LAYER_ROOTS}/${name}")
    set(source "${PROJECT_SOURCE_DIR}/${folder}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT arg_EXCEPT)
        file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)
    else()
        # A folder of links, one per entry of the source folder but the subfolders left out.
        # A new file in the folder runs the configure step again, which links it too.
        file(REMOVE_RECURSE "${root}/${folder}")
        file(MAKE_DIRECTORY "${root}/${folder}")
        file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${source}" "${source}/*")
        foreach(entry IN LISTS entries)
            if(NOT entry IN_LIST arg_EXCEPT)
                file(CREATE_LINK "${source}/${entry}" "${root}/${folder}/${entry}" SYMBOLIC)
            endif()
        endforeach()
    endif()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
