# Compresses IN into OUT as Debian wants its manual pages and changelogs: gzip at its best,
# without the file's name or time, so the same input always gives the same bytes.
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
