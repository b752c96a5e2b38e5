# Installs the build into a scratch prefix and checks that every file a
# desktop looks for is in its place.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DMODULE=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
  bin/Simplex
  ${MODULE}
  share/applications/${APP_ID}.desktop
  share/mime/packages/${APP_ID}.xml
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/256x256/apps/${APP_ID}.png
  share/doc/simplex/examples/max_two_products.txt
  share/doc/simplex/copyright)
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB man ${PREFIX}/share/man/man1/Simplex.1*)
if(NOT man)
  message(FATAL_ERROR "not installed: share/man/man1/Simplex.1")
endif()
# The desktop entry starts the installed program's name with the chosen file.
file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=Simplex %f")
  message(FATAL_ERROR "desktop entry: ${exec}")
endif()
# It claims the problem file's own type and the solver formats it reads,
# never text/plain, so that no other program's files open in it.
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
string(REGEX MATCH "\nMimeType=[^\n]*" types "${entry}")
string(STRIP "${types}" types)
if(NOT types STREQUAL "MimeType=application/x-simplex-problem;text/x-lp;application/x-mps;")
  message(FATAL_ERROR "desktop entry: ${types}")
endif()
# The installed program runs its command line, and finds its window's module
# where it was installed: with a toolkit option the window's code starts the
# toolkit (offscreen) and then refuses the option the toolkit left.
execute_process(COMMAND ${PREFIX}/bin/Simplex --version RESULT_VARIABLE failed OUTPUT_VARIABLE out)
if(failed OR NOT out MATCHES "^Simplex ")
  message(FATAL_ERROR "installed Simplex --version: ${failed} ${out}")
endif()
execute_process(COMMAND ${PREFIX}/bin/Simplex -platform offscreen -no-such-option
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "unknown option '-no-such-option'")
  message(FATAL_ERROR "installed Simplex, window's module: ${status} ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
