# What every target of the project shares, and how a layer of src/ becomes a target.

# Compile options and Qt defines of all the project's own code: the program's layers, its tests,
# fuzz targets and benchmarks. Each target links it.
add_library(chiffrolan_common INTERFACE)
target_compile_features(chiffrolan_common INTERFACE cxx_std_20)
target_compile_options(chiffrolan_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(chiffrolan_common INTERFACE
    # Texts reach the user in German: no silent conversion between QString and 8-bit strings.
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
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A layer of src/: a static library of the sources given, which links the project's common
# settings and the layers and libraries given after USES.
#   chiffrolan_layer(<target> SOURCES <files>... USES <targets>...)
function(chiffrolan_layer target)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE chiffrolan_common)
    chiffrolan_include_root(${target})
endfunction()
