# Runs one corpus program through scriptrun and compares its output with the golden files.
# A folder may hold "arguments.txt" with extra scriptrun arguments (one line, e.g. --frames 3), and
# "expected_runtime_errors.txt" with the run-time errors a program that runs reports on standard
# error, as the player reports them (none when it is absent): each names the file from the case's
# folder.
# TIER (tree, bytecode, machine) picks the run tier; "own" or none leaves it to the arguments.
set(arguments "")
if(DEFINED TIER AND NOT TIER STREQUAL "own")
  list(APPEND arguments --tier ${TIER})
endif()
if(EXISTS ${CASE}/arguments.txt)
  file(STRINGS ${CASE}/arguments.txt case_arguments)
  separate_arguments(case_arguments)
  list(APPEND arguments ${case_arguments})
endif()
execute_process(COMMAND ${SCRIPTRUN} --quiet ${arguments} ${CASE}/program.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXISTS ${CASE}/expected_stderr.txt)
  file(READ ${CASE}/expected_stderr.txt expected)
  # Errors name the file they stand in: the golden files name it from the case's folder.
  string(REPLACE "${CASE}/" "" err "${err}")
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(NOT err STREQUAL expected)
    message(FATAL_ERROR "stderr differs\n--- expected\n${expected}--- got\n${err}")
  endif()
else()
  file(READ ${CASE}/expected_stdout.txt expected)
  set(expected_errors "")
  if(EXISTS ${CASE}/expected_runtime_errors.txt)
    file(READ ${CASE}/expected_runtime_errors.txt expected_errors)
  endif()
  string(REPLACE "${CASE}/" "" err "${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(NOT out STREQUAL expected OR NOT err STREQUAL expected_errors)
    message(FATAL_ERROR "output differs\n--- expected\n${expected}--- got\n${out}--- expected stderr\n${expected_errors}"
                        "--- stderr\n${err}")
  endif()
endif()
