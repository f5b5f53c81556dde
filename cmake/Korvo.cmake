# Project-wide compile settings and small helpers shared by every folder.

add_compile_definitions(
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_KEYWORDS
    QT_NO_FOREACH
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER
    QT_STRICT_ITERATORS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400
)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Sources of a folder, found again whenever a file is added.
function(korvo_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# korvo_add_test(name SOURCES a.cpp ... LIBS lib ...)
# One Qt Test executable, run by CTest on the offscreen platform.
function(korvo_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT 300)
endfunction()

# Adds every direct subfolder that carries its own CMakeLists.txt.
function(korvo_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# korvo_library(name DIRS dir ... LIBS lib ...)
# A static library from the sources of the given folders (relative to the
# current one). Until a folder has sources it is an empty interface target,
# so the tree builds while parts are still missing.
function(korvo_library name)
    cmake_parse_arguments(L "" "" "DIRS;LIBS" ${ARGN})
    korvo_sources(sources ${L_DIRS})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        korvo_sources(all ${L_DIRS})
        add_library(${name} STATIC ${all})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${L_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_LIBS})
    endif()
endfunction()
