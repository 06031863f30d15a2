#!/usr/bin/env bash
# The window under a virtual display: swfview starts on the default movie,
# shows the stage, quits with 0 on Escape and when the window is closed.
# Usage: window_test.sh SWFVIEW X11_PROBE SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh" "$@"

case_script='
    set -u
    "$0" --no-vsync &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name "^swfview - FPS" | head -n 1)
    if [ -z "$wid" ]; then echo "no window appeared"; kill $pid; exit 1; fi
    sleep 1
    caption=$(xdotool getwindowname "$wid")
    case "$caption" in
      "swfview - FPS:"*",  TimeStep:"*) ;;
      *) echo "unexpected caption: $caption"; kill $pid; exit 1 ;;
    esac
    if ! "$1" nonblack "$wid"; then echo "the window is all black"; kill $pid; exit 1; fi
    if [ "$2" = escape ]; then xdotool key --window "$wid" Escape; else "$1" close "$wid"; fi
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "still running after $2"; kill $pid; exit 1; fi
    wait $pid
    rc=$?
    if [ $rc -ne 0 ]; then echo "exit code $rc after $2"; exit 1; fi
    echo "$2: window shown, caption \"$caption\", exit 0"
  '

in_xvfb "$case_script" escape || exit 1
in_xvfb "$case_script" close || exit 1
