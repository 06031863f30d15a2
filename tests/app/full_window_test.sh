#!/usr/bin/env bash
# --renderer full in a window under a virtual display: the window takes the
# stage's size, the caption names the movie, the frame and the rate; Space
# pauses (the frame holds), Right steps one frame, Space plays on, and
# Escape or closing the window quits with 0.
# Usage: full_window_test.sh SWFVIEW X11_PROBE SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh" "$@"

case_script='
    set -u
    fail() { echo "$1"; kill $pid 2>/dev/null; exit 1; }
    frame() { xdotool getwindowname "$wid" | sed -n "s|^explode.swf - frame \([0-9]*\)/90 - .*|\1|p"; }
    "$0" --renderer full media/explode.swf &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name "^explode.swf - frame" | head -n 1)
    [ -n "$wid" ] || fail "no window appeared"
    sleep 1
    caption=$(xdotool getwindowname "$wid")
    [[ "$caption" =~ ^explode\.swf\ -\ frame\ [0-9]+/90\ -\ [0-9]+\.[0-9]\ fps$ ]] ||
      fail "unexpected caption: $caption"
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n "s/ *Geometry: //p")
    [ "$geometry" = 550x400 ] || fail "window of $geometry, not the stage'"'"'s 550x400"
    "$1" nonblack "$wid" || fail "the window is all black"

    xdotool key --window "$wid" space
    sleep 0.5
    paused=$(xdotool getwindowname "$wid")
    [[ "$paused" == *" - paused" ]] || fail "not paused after Space: $paused"
    held=$(frame)
    sleep 0.5
    [ "$(frame)" = "$held" ] || fail "frame moved while paused: $held, then $(frame)"
    xdotool key --window "$wid" Right
    sleep 0.5
    expected=$(( held % 90 + 1 ))
    [ "$(frame)" = "$expected" ] || fail "Right went from $held to $(frame), not $expected"
    xdotool key --window "$wid" space
    sleep 0.5
    [ "$(frame)" != "$expected" ] || fail "still on frame $expected after Space again"

    if [ "$2" = escape ]; then xdotool key --window "$wid" Escape 2>/dev/null; else "$1" close "$wid"; fi
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "still running after $2"
    wait $pid
    rc=$?
    [ $rc -eq 0 ] || { echo "exit code $rc after $2"; exit 1; }
    echo "$2: caption \"$caption\", paused and stepped $held -> $expected, exit 0"
  '

in_xvfb "$case_script" escape || exit 1
in_xvfb "$case_script" close || exit 1
