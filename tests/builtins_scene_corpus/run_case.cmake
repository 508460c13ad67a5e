# Makes the case's pack from scene.txt, runs program.txt on it through scriptrun and compares the
# output with expected_stdout.txt.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PACKER} ${CASE}/scene.txt ${WORK}/scene.yub RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "corpus_pack failed (${status}): ${err}")
endif()
# The print rows' lines only: the engine's log lines (the built-in effects made for the pack) stay in
# the log file.
execute_process(COMMAND ${SCRIPTRUN} --quiet --pack ${WORK}/scene.yub ${CASE}/program.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${CASE}/expected_stdout.txt expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs\n--- expected\n${expected}--- got\n${out}--- stderr\n${err}")
endif()
