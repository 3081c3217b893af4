# Runs the generator into OUTPUT and fails unless the result equals the COMMITTED pack.
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make-sample-pack failed: ${result}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMMITTED}"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} differs from what make-sample-pack writes; "
                        "regenerate it with: make-sample-pack ${COMMITTED}")
endif()
file(REMOVE "${OUTPUT}")
