# The subsystem libraries and the check of their layers. velo_add_subsystem(name LINKS lower...)
# builds velo_<name> from <name>/sources.cmake as the QML module "Velo.<Name>".
set(VELO_SUBSYSTEMS "")
set(VELO_QML_FILES "")
set(VELO_QML_MODULES "")
set(VELO_QML_PLUGINS "")
set(VELO_LIBRARIES "")

function(velo_qml_uri name out)
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set(${out} Velo.${first}${rest} PARENT_SCOPE)
endfunction()

function(velo_add_subsystem name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    set(VELO_SOURCES "")
    include(${name}/sources.cmake)

    velo_qml_uri(${name} uri)
    set(dependencies "")
    foreach(lower IN LISTS arg_LINKS)
        velo_qml_uri(${lower} lower_uri)
        list(APPEND dependencies ${lower_uri})
    endforeach()
    string(REPLACE . / module_dir ${uri})

    qt_add_library(velo_${name} STATIC)
    qt_add_qml_module(velo_${name}
        URI ${uri}
        VERSION 1.0
        RESOURCE_PREFIX /
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_dir}
        SOURCES ${VELO_SOURCES}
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
    set(VELO_QML_FILES ${VELO_QML_FILES} PARENT_SCOPE)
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
