# Checks a freshly compiled .chm: cmake -DCHM=<file> -DEXPECT=<path|path|...> -P CheckChm.cmake
#
# The names of a .chm's objects stand uncompressed in its directory chunks, so a search for each
# expected name in the file's bytes tells whether the compiler put the object in.
if(NOT EXISTS "${CHM}")
    message(FATAL_ERROR "chmcmd did not write ${CHM}")
endif()
file(READ "${CHM}" signature LIMIT 4 HEX)
if(NOT signature STREQUAL "49545346") # "ITSF"
    message(FATAL_ERROR "${CHM} is not a compiled help file (no ITSF signature)")
endif()
file(READ "${CHM}" content HEX)
string(REPLACE "|" ";" expected "${EXPECT}")
foreach(name IN LISTS expected)
    string(HEX "${name}" nameHex)
    # Every directory entry starts with the length of its name; names here are shorter than 128,
    # so the length is one byte. Searching with it avoids matching a longer name's tail.
    string(LENGTH "${name}" nameLength)
    math(EXPR nameLength "${nameLength}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${nameLength}" 2 -1 lengthHex)
    string(LENGTH "${lengthHex}" digits)
    if(digits EQUAL 1)
        set(lengthHex "0${lengthHex}")
    endif()
    string(FIND "${content}" "${lengthHex}${nameHex}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${CHM} lacks ${name}: chmcmd skipped it")
    endif()
endforeach()
