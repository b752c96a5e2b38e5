# Builds a MIME database in a scratch tree from the system's types and the
# package's own, as installing the package does, and checks what a probe
# reads from it for a problem file and for plain notes.
#   cmake -DXML=... -DFREEDESKTOP=... -DUPDATE=... -DPROBE=... -DWORK=... -P check_mime.cmake
# PROBE is a program printing the type of each file it is given, one a
# line, or "gio" for GLib's own (the type GNOME's file manager shows).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/share/mime/packages ${WORK}/home ${WORK}/files)
file(COPY ${FREEDESKTOP} ${XML} DESTINATION ${WORK}/share/mime/packages)
# The scratch tree is the only one searched, by the tools and by the probes.
set(ENV{XDG_DATA_DIRS} ${WORK}/share)
set(ENV{XDG_DATA_HOME} ${WORK}/home)
execute_process(COMMAND ${UPDATE} ${WORK}/share/mime RESULT_VARIABLE failed ERROR_VARIABLE complaints)
if(failed OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "update-mime-database: ${failed} ${complaints}")
endif()

# name | content | the type expected
set(cases
  "wyndor.simplex|max\n3 5\n3 5 0 0 0 0\n|application/x-simplex-problem"
  "wyndor|max\n3 5\n3 5 0 0 0 0\n|application/x-simplex-problem"
  "twelve|max\n12 4\n|application/x-simplex-problem"
  "small|min\n2 4\n|application/x-simplex-problem"
  "large|min\n12 20\n|application/x-simplex-problem"
  "windows|max\r\n2 4\r\n|application/x-simplex-problem"
  "windows_twelve|max\r\n12 3\r\n|application/x-simplex-problem"
  "windows_small|min\r\n3 3\r\n|application/x-simplex-problem"
  "windows_large|min\r\n20 20\r\n|application/x-simplex-problem"
  "note|milk\neggs\n|text/plain"
  "maxims|max imum effort\n|text/plain"
  "shopping.txt|milk\neggs\n|text/plain"
  # One glob stands whatever the content: a .txt stays text/plain.
  "problem.txt|max\n2 4\n3 2 0 0 0\n|text/plain")
set(names)
set(expected)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 content)
  list(GET fields 2 type)
  string(REPLACE "\\n" "\n" content "${content}")
  string(REPLACE "\\r" "\r" content "${content}")
  file(WRITE ${WORK}/files/${name} "${content}")
  list(APPEND names ${WORK}/files/${name})
  list(APPEND expected ${type})
endforeach()

set(found)
foreach(path IN LISTS names)
  if(PROBE STREQUAL "gio")
    execute_process(COMMAND gio info -a standard::content-type ${path} OUTPUT_VARIABLE out RESULT_VARIABLE failed)
    string(REGEX MATCH "standard::content-type: ([^\n]*)" line "${out}")
    set(type "${CMAKE_MATCH_1}")
  else()
    execute_process(COMMAND ${PROBE} ${path} OUTPUT_VARIABLE type OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "${PROBE} ${path}: ${failed}")
  endif()
  list(APPEND found "${type}")
endforeach()

set(wrong "")
foreach(name type want IN ZIP_LISTS names found expected)
  if(NOT type STREQUAL want)
    string(APPEND wrong "\n  ${name}: ${type}, not ${want}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "types found:${wrong}")
endif()
file(REMOVE_RECURSE ${WORK})
