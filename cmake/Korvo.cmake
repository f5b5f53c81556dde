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
    # A test over the widgets parses Qt's headers from the libraries' copy.
    if(KORVO_PCH AND TARGET korvo_platform AND ("korvo_core" IN_LIST T_LIBS OR "korvo_platform" IN_LIST T_LIBS))
        target_precompile_headers(${name} REUSE_FROM korvo_platform)
    endif()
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

# A first build costs less with Qt's headers parsed once per library and the
# largest libraries compiled a few files at a time. Off for a build that
# wants each file compiled alone (a tool reading the compile commands).
option(KORVO_PCH "Precompile the Qt headers of the libraries" ON)
option(KORVO_UNITY "Compile the largest libraries a few files at a time" ON)

set(KORVO_PCH_WIDGETS <QByteArray> <QHash> <QList> <QObject> <QRegularExpression> <QString>
    <QStringList> <QVariant> <functional> <memory> <vector> <QAction> <QApplication> <QComboBox> <QDateTime> <QDialog>
    <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QSqlError> <QSqlQuery>
    <QSqlRecord> <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)

# korvo_build_cheaper(target [UNITY] [HEADERS h ...] [REUSE_FROM other])
# Precompiled headers (its own, or another library's when the flags agree)
# and, with UNITY, the unity build; an interface target is left alone.
function(korvo_build_cheaper target)
    cmake_parse_arguments(B "UNITY" "REUSE_FROM" "HEADERS" ${ARGN})
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        return()
    endif()
    if(KORVO_PCH)
        if(B_REUSE_FROM)
            target_precompile_headers(${target} REUSE_FROM ${B_REUSE_FROM})
        elseif(B_HEADERS)
            target_precompile_headers(${target} PRIVATE ${B_HEADERS})
        endif()
    endif()
    if(KORVO_UNITY AND B_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    endif()
endfunction()
