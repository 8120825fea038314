# The subsystem libraries and the check of their layers. velo_add_subsystem(name LINKS lower...)
# builds velo_<name> from <name>/sources.cmake as the QML module "Velo.<Name>": its C++ types and
# its views (<name>/qml/<File>.qml, served at qrc:/Velo/<Name>/<File>.qml).
set(VELO_SUBSYSTEMS "")
set(VELO_QML_MODULES "")
set(VELO_QML_PLUGINS "")
set(VELO_LIBRARIES "")

function(velo_qml_uri name out)
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set(${out} Velo.${first}${rest} PARENT_SCOPE)
endfunction()

# A module's views lie at its root, beside its qmldir, whatever folder holds them in the sources.
function(velo_serve_qml_at_module_root)
    foreach(file IN LISTS ARGN)
        get_filename_component(file_name ${file} NAME)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${file_name})
    endforeach()
endfunction()

# The walls between views: a view may import only the modules of the subsystems its own subsystem
# sees (itself and what it links, directly or through a lower layer), never the top module "Velo".
function(velo_check_qml_imports uri visible_uris)
    foreach(file IN LISTS ARGN)
        file(STRINGS ${file} imports REGEX "^import Velo")
        foreach(import IN LISTS imports)
            string(REGEX MATCH "^import (Velo[.A-Za-z]*)" _ "${import}")
            if(NOT CMAKE_MATCH_1 IN_LIST visible_uris)
                message(FATAL_ERROR "${file} imports ${CMAKE_MATCH_1}, which module ${uri} does "
                                    "not link (see the layers in src/CMakeLists.txt)")
            endif()
        endforeach()
    endforeach()
endfunction()

function(velo_add_subsystem name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    set(VELO_SOURCES "")
    set(VELO_QML_FILES "")
    include(${name}/sources.cmake)

    velo_qml_uri(${name} uri)
    set(visible_uris ${uri})
    foreach(lower IN LISTS arg_LINKS)
        get_property(lower_visible GLOBAL PROPERTY VELO_VISIBLE_URIS_${lower})
        list(APPEND visible_uris ${lower_visible})
    endforeach()
    list(REMOVE_DUPLICATES visible_uris)
    set_property(GLOBAL PROPERTY VELO_VISIBLE_URIS_${name} ${visible_uris})
    set(dependencies ${visible_uris})
    list(REMOVE_ITEM dependencies ${uri})
    velo_check_qml_imports(${uri} "${visible_uris}" ${VELO_QML_FILES})
    velo_serve_qml_at_module_root(${VELO_QML_FILES})
    string(REPLACE . / module_dir ${uri})

    qt_add_library(velo_${name} STATIC)
    qt_add_qml_module(velo_${name}
        URI ${uri}
        VERSION 1.0
        RESOURCE_PREFIX /
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_dir}
        SOURCES ${VELO_SOURCES}
        QML_FILES ${VELO_QML_FILES}
        DEPENDENCIES ${dependencies}
    )
    # Headers are included by their bare names; only linked subsystems' folders are visible.
    target_include_directories(velo_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    list(TRANSFORM arg_LINKS PREPEND velo_)
    target_link_libraries(velo_${name} PUBLIC ${arg_LINKS})

    list(APPEND VELO_SUBSYSTEMS ${name})
    list(APPEND VELO_QML_MODULES ${uri})
    list(APPEND VELO_QML_PLUGINS velo_${name}plugin)
    list(APPEND VELO_LIBRARIES velo_${name})
    set(VELO_SUBSYSTEMS ${VELO_SUBSYSTEMS} PARENT_SCOPE)
    set(VELO_QML_MODULES ${VELO_QML_MODULES} PARENT_SCOPE)
    set(VELO_QML_PLUGINS ${VELO_QML_PLUGINS} PARENT_SCOPE)
    set(VELO_LIBRARIES ${VELO_LIBRARIES} PARENT_SCOPE)
endfunction()

# CMake accepts cycles between static libraries, so the layers are checked once every link of the
# project is known: a subsystem may only link subsystems declared before it.
function(velo_check_subsystem_layers_now)
    get_property(order DIRECTORY ${CMAKE_CURRENT_FUNCTION_LIST_DIR} PROPERTY VELO_SUBSYSTEM_ORDER)
    foreach(name IN LISTS order)
        list(FIND order ${name} level)
        get_target_property(links velo_${name} LINK_LIBRARIES)
        get_target_property(interface_links velo_${name} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            if(link MATCHES "^velo_([a-z]+)$" AND CMAKE_MATCH_1 IN_LIST order)
                list(FIND order ${CMAKE_MATCH_1} linked_level)
                if(NOT linked_level LESS level)
                    message(FATAL_ERROR "Subsystem ${name} links ${CMAKE_MATCH_1}, which is not "
                                        "below it in src/CMakeLists.txt (a cycle between layers)")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

macro(velo_check_subsystem_layers)
    set_property(DIRECTORY PROPERTY VELO_SUBSYSTEM_ORDER ${VELO_SUBSYSTEMS})
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velo_check_subsystem_layers_now)
endmacro()
