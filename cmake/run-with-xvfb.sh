#!/bin/sh
# run-with-xvfb.sh <command> [args...]
#
# Runs the command under an Xvfb of its own and stops that server afterwards.
# - Xvfb chooses a free display itself (-displayfd), so many of these may start
#   at the same moment; "xvfb-run -a" guesses a free number from lock files,
#   and when several start together they can end up sharing or losing a server.
# - -noreset: by default an X server resets when its last client leaves and
#   drops connections that arrive meanwhile, so a test that closes its window
#   and opens the next one would now and then find no display.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/lumeno-xvfb.XXXXXX") || exit 1
xpid=
cleanup() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' HUP INT TERM

mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xpid=$!
display=
read -r display <"$dir/display"
if [ -z "$display" ]; then
  echo "run-with-xvfb: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
exit $?
