# Copies the string tables and the npm icon font (with its licence) into OUT_DIR, leaving files
# that did not change untouched. Run by the numerate_assets target:
#   cmake -DSTRINGS_DIR=... -DNPM_DIR=... -DOUT_DIR=... -P stage_assets.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var STRINGS_DIR NPM_DIR OUT_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "stage_assets: ${var} is not set")
    endif()
endforeach()

file(MAKE_DIRECTORY "${OUT_DIR}/strings" "${OUT_DIR}/fonts")

file(GLOB tables RELATIVE "${STRINGS_DIR}" "${STRINGS_DIR}/*.xml")
foreach(table IN LISTS tables)
    file(COPY_FILE "${STRINGS_DIR}/${table}" "${OUT_DIR}/strings/${table}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB staged RELATIVE "${OUT_DIR}/strings" "${OUT_DIR}/strings/*.xml")
foreach(table IN LISTS staged)
    if(NOT table IN_LIST tables)
        file(REMOVE "${OUT_DIR}/strings/${table}")
    endif()
endforeach()

# The icon font is optional for a build: without it the labels fall back to DejaVu and say so.
foreach(name icons-solid.ttf icons-solid.LICENSE.txt)
    if(EXISTS "${NPM_DIR}/fonts/${name}")
        file(COPY_FILE "${NPM_DIR}/fonts/${name}" "${OUT_DIR}/fonts/${name}" ONLY_IF_DIFFERENT)
    else()
        file(REMOVE "${OUT_DIR}/fonts/${name}")
        if(name STREQUAL "icons-solid.ttf")
            message(WARNING "stage_assets: ${NPM_DIR}/fonts/${name} is missing; run scripts/npm-assets.sh")
        endif()
    endif()
endforeach()
