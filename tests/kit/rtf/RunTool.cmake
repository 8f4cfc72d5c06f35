# Runs velmora-rtf once and checks its exit status and output; for refont and roundtrip it then
# prints the written file as text and checks that too.
#   -DTOOL=... -DARGS=a|b|c -DEXPECT_EXIT=n [-DEXPECT_OUTPUT=text] [-DEXPECT_MATCH=regex]
#   [-DTHEN_TEXT=file -DTHEN_OUTPUT=text]
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECT_EXIT)
    message(FATAL_ERROR "exit ${status}, expected ${EXPECT_EXIT}\n${out}\n${err}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT out STREQUAL EXPECT_OUTPUT)
    message(FATAL_ERROR "output:\n[${out}]\nexpected:\n[${EXPECT_OUTPUT}]")
endif()
if(DEFINED EXPECT_MATCH AND NOT out MATCHES "${EXPECT_MATCH}")
    message(FATAL_ERROR "output does not match ${EXPECT_MATCH}:\n${out}")
endif()
if(DEFINED THEN_TEXT)
    execute_process(COMMAND ${TOOL} text ${THEN_TEXT} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out)
    if(NOT status STREQUAL 0 OR NOT out STREQUAL THEN_OUTPUT)
        message(FATAL_ERROR "written file: exit ${status}, text [${out}], "
                            "expected [${THEN_OUTPUT}]")
    endif()
    if(DEFINED THEN_MATCH)
        file(READ ${THEN_TEXT} written)
        if(NOT written MATCHES "${THEN_MATCH}")
            message(FATAL_ERROR "written file does not match ${THEN_MATCH}:\n${written}")
        endif()
    endif()
endif()
