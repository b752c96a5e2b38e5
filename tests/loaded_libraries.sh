#!/bin/sh
# Runs PROGRAM ARGS... under the dynamic loader's trace (LD_DEBUG=libs) and
# prints every shared library the process loaded, the window's module and the
# toolkit included when they are loaded, one a line, then its exit status:
#   tests/loaded_libraries.sh build/test/window/Simplex --version
trace=$(mktemp -d) || exit 2
LD_DEBUG=libs LD_DEBUG_OUTPUT="$trace/trace" "$@" >/dev/null 2>&1
status=$?
sed -n 's/.*calling init: //p' "$trace"/trace.* | awk '!seen[$0]++'
rm -rf "$trace"
echo "exit status $status"
