# Writes OUTPUT, the header of tapdeck-sim's version: VERSION and the commit of SOURCE_DIR it is built
# from, marked when the checkout has uncommitted changes. The file is rewritten only when its text
# changes, so that a build at the same commit compiles nothing again.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed)
  set(commit "unknown: not built from a git checkout")
else()
  execute_process(COMMAND git -C ${SOURCE_DIR} diff --quiet HEAD -- RESULT_VARIABLE changed ERROR_QUIET)
  if(changed)
    string(APPEND commit ", with uncommitted changes")
  endif()
endif()
file(WRITE ${OUTPUT}.new "#pragma once\n#define TAPDECK_VERSION \"${VERSION}\"\n#define TAPDECK_COMMIT \"${commit}\"\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
