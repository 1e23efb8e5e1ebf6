# What every target of the project shares, and how a layer of src/ becomes a target.

# Compile options and Qt defines of all the project's own code: the program's layers, its tests,
# fuzz targets and benchmarks. Each target links it.
add_library(chiffrolan_common INTERFACE)
target_compile_features(chiffrolan_common INTERFACE cxx_std_20)
target_compile_options(chiffrolan_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(chiffrolan_common INTERFACE
    # Texts reach the user in German: no silent conversion between QString and 8-bit strings, in
    # either direction.
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(CHIFFROLAN_WERROR)
    target_compile_options(chiffrolan_common INTERFACE -Werror)
endif()
if(CHIFFROLAN_SANITIZE)
    target_compile_options(chiffrolan_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(chiffrolan_common INTERFACE -fsanitize=address,undefined)
endif()
if(CHIFFROLAN_FUZZ)
    # Every library is instrumented for the fuzzer's coverage and checked by the sanitizers.
    target_compile_options(chiffrolan_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(chiffrolan_common INTERFACE -fsanitize=address,undefined)
endif()

# The layer table, src/layers.txt: each folder's rank (layers) or the folders it uses (programs
# beside the windows), and the most of Qt it may link. CHIFFROLAN_FOLDERS lists the folders in
# the table's order.
set(CHIFFROLAN_QT_LEVELS none Core Gui Widgets)
function(chiffrolan_read_layer_table)
    file(STRINGS ${PROJECT_SOURCE_DIR}/src/layers.txt lines REGEX "^(layer|beside) ")
    set(rank 0)
    set(folders)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(REGEX MATCHALL "[^ \t]+" words "${line}")
        list(POP_FRONT words kind qt)
        if(NOT qt IN_LIST CHIFFROLAN_QT_LEVELS)
            message(FATAL_ERROR "src/layers.txt: '${qt}' is no Qt level (${CHIFFROLAN_QT_LEVELS})")
        endif()
        if(kind STREQUAL "beside")
            list(POP_FRONT words folder)
            set_property(GLOBAL PROPERTY CHIFFROLAN_USES_${folder} ${words})
            set(words ${folder})
        endif()
        foreach(folder IN LISTS words)
            if(kind STREQUAL "layer")
                set_property(GLOBAL PROPERTY CHIFFROLAN_RANK_${folder} ${rank})
            endif()
            set_property(GLOBAL PROPERTY CHIFFROLAN_QT_${folder} ${qt})
            list(APPEND folders ${folder})
        endforeach()
        if(kind STREQUAL "layer")
            math(EXPR rank "${rank} + 1")
        endif()
    endforeach()
    set(CHIFFROLAN_FOLDERS ${folders} PARENT_SCOPE)
endfunction()
chiffrolan_read_layer_table()

# Refuses what the table does not allow the current folder: a project target of a folder that is
# not below it (not yet made, or of its own rank or above) or that it does not list, and more of
# Qt than its line gives it, itself or through a folder it uses.
function(chiffrolan_check_uses)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    get_property(ownQt GLOBAL PROPERTY CHIFFROLAN_QT_${folder})
    if(NOT ownQt)
        message(FATAL_ERROR "src/${folder} is no folder of src/layers.txt")
    endif()
    list(FIND CHIFFROLAN_QT_LEVELS ${ownQt} ownLevel)
    get_property(ownRank GLOBAL PROPERTY CHIFFROLAN_RANK_${folder})
    get_property(listed GLOBAL PROPERTY CHIFFROLAN_USES_${folder})
    foreach(used IN LISTS ARGN)
        if(used MATCHES "^Qt6::(.+)$")
            list(FIND CHIFFROLAN_QT_LEVELS ${CMAKE_MATCH_1} level)
            if(level GREATER ownLevel)
                message(FATAL_ERROR "src/${folder} may link Qt ${ownQt} at most, not ${used}")
            endif()
            continue()
        elseif(used MATCHES "::")
            continue() # a library from outside the project
        endif()
        set(usedFolder)
        if(TARGET ${used})
            get_target_property(usedFolder ${used} CHIFFROLAN_FOLDER)
        endif()
        if(NOT usedFolder)
            message(FATAL_ERROR "src/${folder} uses ${used}, which is no layer below it")
        elseif(usedFolder STREQUAL folder)
            continue() # another target of its own folder
        endif()
        get_property(usedRank GLOBAL PROPERTY CHIFFROLAN_RANK_${usedFolder})
        get_property(usedQt GLOBAL PROPERTY CHIFFROLAN_QT_${usedFolder})
        list(FIND CHIFFROLAN_QT_LEVELS ${usedQt} usedLevel)
        if(listed)
            if(NOT usedFolder IN_LIST listed)
                message(FATAL_ERROR "src/${folder} may use ${listed}, not ${usedFolder}")
            endif()
        elseif(usedRank STREQUAL "" OR NOT usedRank LESS ownRank)
            message(FATAL_ERROR "src/${folder} uses ${usedFolder}, which is not below it")
        endif()
        if(usedLevel GREATER ownLevel)
            message(FATAL_ERROR "src/${folder} may link Qt ${ownQt} at most, but ${usedFolder} "
                                "links Qt ${usedQt}")
        endif()
    endforeach()
endfunction()

# Makes the folder of the current CMakeLists.txt the target's include root: its headers are
# included as "<folder under src>/<name>.h". The root holds a link to this one folder and nothing
# else, so a target reaches the headers of its own layer and of the layers it links, and the
# compiler refuses an include of any other layer.
function(chiffrolan_include_root target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
    set_target_properties(${target} PROPERTIES CHIFFROLAN_FOLDER ${folder})
endfunction()

# A layer of src/: a static library of the sources given, which links the project's common
# settings and the layers and libraries given after USES, as src/layers.txt allows them.
#   chiffrolan_layer(<target> SOURCES <files>... USES <targets>...)
function(chiffrolan_layer target)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    chiffrolan_check_uses(${ARG_USES})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE chiffrolan_common)
    chiffrolan_include_root(${target})
endfunction()

# A program of src/ (the entry, and the programs beside the windows): an executable of the sources
# given in the built program's folder, linking what src/layers.txt allows it after USES.
#   chiffrolan_program(<target> SOURCES <files>... USES <targets>...)
function(chiffrolan_program target)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    chiffrolan_check_uses(${ARG_USES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    get_property(qt GLOBAL PROPERTY CHIFFROLAN_QT_${folder})
    if(NOT qt STREQUAL "none")
        qt_add_executable(${target} ${ARG_SOURCES})
    else()
        add_executable(${target} ${ARG_SOURCES})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_USES} chiffrolan_common)
    chiffrolan_include_root(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/program)
endfunction()
