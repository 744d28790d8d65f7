# The version of a build, from the one version in the top CMakeLists.txt (project(... VERSION))
# and the history of the tree:
#   - at a commit tagged vMAJOR.MINOR.PATCH of that version:  MAJOR.MINOR.PATCH
#   - anywhere else:  MAJOR.MINOR.PATCH~gitYYYYMMDD.HASH (the commit's UTC day and short hash),
#     which Debian orders after the last release and before the coming one;
#   - in a tree without git history: what `git archive` wrote into cmake/archive-version.txt,
#     or else the plain project version (with a warning).
# When the last tag already names the project version (or a later one), the project version
# was not raised after the release; a build after the tag then counts from the tag's next
# patch release, so it still orders after it. NUMERATE_VERSION_OVERRIDE replaces all of this
# (a distribution that versions a tarball itself).
#
# Included from the top CMakeLists.txt it sets
#   NUMERATE_VERSION      the version string
#   NUMERATE_COMMIT_TIME  the commit's time in seconds since 1970 (empty when not known)
#   NUMERATE_COMMIT_DATE  that day as YYYY-MM-DD (UTC), or today's when not known
#   NUMERATE_COMMIT_RFC2822  that time as a Debian change log writes it
# and reconfigures when HEAD moves. Run as a script it prints the version:
#   cmake -P cmake/version.cmake            (SOURCE_DIR=... for another tree)

# A checkout owned by another user (a CI container) is still this tree's own history.
function(_numerate_git out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C "${NUMERATE_GIT}"
            -c "safe.directory=${_numerate_source}" ${ARGN}
        WORKING_DIRECTORY "${_numerate_source}"
        OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
        set(${out} "${text}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# YYYYMMDD of a time in seconds (UTC), without relying on a date command.
function(_numerate_day seconds format out)
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${seconds}")
    string(TIMESTAMP day "${format}" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    set(${out} "${day}" PARENT_SCOPE)
endfunction()

# The version after the release a tag names, when that release is not older than base.
function(_numerate_after_tag base tag out)
    set(${out} "${base}" PARENT_SCOPE)
    if(tag MATCHES "^v([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        set(tagged "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
        if(tagged VERSION_GREATER_EQUAL base)
            math(EXPR patch "${CMAKE_MATCH_3} + 1")
            set(${out} "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${patch}" PARENT_SCOPE)
            message(WARNING "The project version ${base} is not above the last release ${tag}: "
                "raise it in CMakeLists.txt. This build counts from ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${patch}.")
        endif()
    endif()
endfunction()

function(numerate_describe_version source base)
    get_filename_component(_numerate_source "${source}" REALPATH)
    set(version "${base}")
    set(time "")
    set(hash "")
    set(from_git OFF)
    find_program(NUMERATE_GIT git)
    if(NUMERATE_GIT)
        _numerate_git(top rev-parse --show-toplevel)
        if(top)
            get_filename_component(top "${top}" REALPATH)
        endif()
        # Only this tree's own history: a tarball unpacked inside another repository has none.
        if(top STREQUAL _numerate_source)
            _numerate_git(time log -1 --format=%ct HEAD)
            _numerate_git(hash rev-parse --short=7 HEAD)
            if(time AND hash)
                set(from_git ON)
                _numerate_git(exact describe --tags --exact-match --match "v[0-9]*.[0-9]*.[0-9]*" HEAD)
                _numerate_git(last describe --tags --abbrev=0 --match "v[0-9]*.[0-9]*.[0-9]*" HEAD)
                # The reconfigure trigger: HEAD, the log of its moves (a commit, a checkout) and
                # the tags (a release tagged at HEAD, which moves nothing else).
                _numerate_git(head_file rev-parse --git-path HEAD)
                _numerate_git(log_file rev-parse --git-path logs/HEAD)
                _numerate_git(tags_dir rev-parse --git-path refs/tags)
                _numerate_git(packed_file rev-parse --git-path packed-refs)
                foreach(f IN ITEMS "${head_file}" "${log_file}" "${tags_dir}" "${packed_file}")
                    if(f AND NOT IS_ABSOLUTE "${f}")
                        set(f "${_numerate_source}/${f}")
                    endif()
                    if(f AND EXISTS "${f}")
                        list(APPEND watch "${f}")
                    endif()
                endforeach()
                set(NUMERATE_VERSION_WATCH "${watch}" PARENT_SCOPE)
            endif()
        endif()
    endif()
    if(NOT from_git AND EXISTS "${_numerate_source}/cmake/archive-version.txt")
        # git archive fills this in: "<commit time>|<short hash>|<ref names>".
        file(STRINGS "${_numerate_source}/cmake/archive-version.txt" line LIMIT_COUNT 1 REGEX "^[0-9]+\\|")
        if(line MATCHES "^([0-9]+)\\|([0-9a-f]+)\\|(.*)$")
            set(time "${CMAKE_MATCH_1}")
            string(SUBSTRING "${CMAKE_MATCH_2}" 0 7 hash)
            set(exact "")
            set(last "")
            if(CMAKE_MATCH_3 MATCHES "(^|, )tag: v${base}(,|$)")
                set(exact "v${base}")
            endif()
            set(from_git ON)
        endif()
    endif()

    if(from_git)
        if(exact STREQUAL "v${base}")
            set(version "${base}")
        else()
            if(exact)
                message(WARNING "HEAD is tagged ${exact}, but the project version is ${base}")
            endif()
            _numerate_after_tag("${base}" "${last}" counted)
            _numerate_day("${time}" "%Y%m%d" day)
            set(version "${counted}~git${day}.${hash}")
        endif()
        _numerate_day("${time}" "%Y-%m-%d" date)
        _numerate_day("${time}" "%a, %d %b %Y %H:%M:%S +0000" stamp)
    else()
        if(NOT NUMERATE_VERSION_OVERRIDE)
            message(WARNING "No git history and no archive stamp: this build is version ${base} "
                "(set NUMERATE_VERSION_OVERRIDE to name it)")
        endif()
        string(TIMESTAMP date "%Y-%m-%d" UTC)
        string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
    endif()
    if(NUMERATE_VERSION_OVERRIDE)
        set(version "${NUMERATE_VERSION_OVERRIDE}")
    endif()
    set(NUMERATE_VERSION "${version}" PARENT_SCOPE)
    set(NUMERATE_COMMIT_TIME "${time}" PARENT_SCOPE)
    set(NUMERATE_COMMIT_DATE "${date}" PARENT_SCOPE)
    set(NUMERATE_COMMIT_RFC2822 "${stamp}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT SOURCE_DIR)
        get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    endif()
    file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_line REGEX "^project\\(numerate VERSION ")
    if(NOT project_line MATCHES "VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
        message(FATAL_ERROR "no project(numerate VERSION ...) line in ${SOURCE_DIR}/CMakeLists.txt")
    endif()
    numerate_describe_version("${SOURCE_DIR}" "${CMAKE_MATCH_1}")
    if(PRINT STREQUAL "time")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${NUMERATE_COMMIT_TIME}")
    else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${NUMERATE_VERSION}")
    endif()
else()
    numerate_describe_version("${PROJECT_SOURCE_DIR}" "${PROJECT_VERSION}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${NUMERATE_VERSION_WATCH})
    message(STATUS "Numerate version ${NUMERATE_VERSION}")
endif()
