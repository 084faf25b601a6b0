# Runs `crushline --check-content` on a content folder and requires exit code 1 and every expected
# line in its output:  cmake -DEXE=... -DCONTENT=... -DEXPECT="a;b" -P CheckContentExit.cmake
execute_process(COMMAND "${EXE}" --check-content --content-dir "${CONTENT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit code 1, got ${rc}")
endif()
foreach(line IN LISTS EXPECT)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the output: ${line}")
  endif()
endforeach()
