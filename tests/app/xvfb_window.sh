# Sourced by the window tests with their arguments SWFVIEW X11_PROBE
# SOURCE_DIR: enters SOURCE_DIR, and skips the test (77) without xvfb-run
# or xdotool.
swfview=$1
probe=$2
cd "$3" || exit 1

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool missing; skipping"
  exit 77
fi

# in_xvfb SCRIPT END: runs SCRIPT in bash under a virtual display, with $0
# the program, $1 the probe and $2 how to end the program (escape | close).
in_xvfb() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$1" "$swfview" "$probe" "$2"
}
