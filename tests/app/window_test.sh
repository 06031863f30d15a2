#!/usr/bin/env bash
# The window under a virtual display: swfview starts on the default movie,
# shows the stage, quits with 0 on Escape and when the window is closed.
# Usage: window_test.sh SWFVIEW X11_PROBE SOURCE_DIR
set -u
swfview=$1
probe=$2
cd "$3" || exit 1

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool missing; skipping"
  exit 77
fi

run_case() {  # $1: how to end the program (escape | close)
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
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
  ' "$swfview" "$probe" "$1"
}

run_case escape || exit 1
run_case close || exit 1
