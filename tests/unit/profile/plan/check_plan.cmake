# Runs "disktool plan" on a fixture profile and compares what it prints.
#   DISKTOOL  the program
#   PROFILE   the fixture profile (a host path)
#   MAIN      optional: the --main directory
#   EXPECTED  the expected output; or, with FAILS set, the text the error line must hold
set(arguments plan ${PROFILE})
if(DEFINED MAIN)
    list(APPEND arguments --main ${MAIN})
endif()
set(ENV{TMPDIR} /plan-temp)
execute_process(COMMAND ${DISKTOOL} ${arguments}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(FAILS)
    if(status EQUAL 0)
        message(FATAL_ERROR "disktool plan succeeded on a damaged profile:\n${output}")
    endif()
    string(FIND "${errors}" "${EXPECTED}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "error output lacks '${EXPECTED}':\n${errors}")
    endif()
    return()
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "disktool plan failed (${status}):\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "disktool plan printed:\n${output}\nexpected:\n${expected}")
endif()
