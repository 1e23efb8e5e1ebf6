# chiffrolan_compile_chm(): compiles a help project with chmcmd into a .chm file.
#
#   chiffrolan_compile_chm(TARGET <name> PROJECT <file.hhp.in> OUTPUT <file.chm>
#                          SOURCES <files, as paths relative to the project's folder...>
#                          [EXPECT <paths inside the .chm...>])
#
# PROJECT is configured first, with @CHM_OUTPUT@ replaced by OUTPUT, because chmcmd takes the output
# path from the project file. chmcmd looks for the files a project names relative to the folder it
# runs in, so the project and its files are gathered in one folder of the build tree and chmcmd
# runs there. It exits with 0 even when it skipped files or sections it did not understand, so the
# result is checked afterwards: the command fails unless the .chm exists and holds every path
# named in EXPECT.
include_guard(GLOBAL)

find_program(CHMCMD_EXECUTABLE chmcmd REQUIRED DOC "CHM compiler (Debian package fp-utils)")

function(chiffrolan_compile_chm)
    cmake_parse_arguments(ARG "" "TARGET;PROJECT;OUTPUT" "SOURCES;EXPECT" ${ARGN})
    set(checkScript ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckChm.cmake)
    get_filename_component(sourceDir ${ARG_PROJECT} DIRECTORY)
    get_filename_component(projectName ${ARG_PROJECT} NAME_WE)
    set(workDir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET})
    set(CHM_OUTPUT ${ARG_OUTPUT})
    configure_file(${ARG_PROJECT} ${workDir}/${projectName}.hhp @ONLY)
    set(copyCommands)
    set(sources)
    foreach(source IN LISTS ARG_SOURCES)
        list(APPEND copyCommands COMMAND ${CMAKE_COMMAND} -E copy_if_different
             ${sourceDir}/${source} ${workDir}/${source})
        list(APPEND sources ${sourceDir}/${source})
    endforeach()
    list(JOIN ARG_EXPECT "|" expected)
    get_filename_component(outputDir ${ARG_OUTPUT} DIRECTORY)

    add_custom_command(
        OUTPUT ${ARG_OUTPUT}
        # A stale file from an earlier build must not pass the check below.
        COMMAND ${CMAKE_COMMAND} -E rm -f ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outputDir}
        ${copyCommands}
        COMMAND ${CHMCMD_EXECUTABLE} ${projectName}.hhp
        COMMAND ${CMAKE_COMMAND} -DCHM=${ARG_OUTPUT} -DEXPECT=${expected}
                -P ${checkScript}
        WORKING_DIRECTORY ${workDir}
        DEPENDS ${workDir}/${projectName}.hhp ${sources} ${checkScript}
        COMMENT "Compiling help file ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
