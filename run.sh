#!/usr/bin/env bash
# Installs what is missing, builds and plays the default movie in a window.
# Without a display it says so and renders the movie's frames into out/.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target swfview
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/swfview "$@"
fi
echo "No display found: rendering the frames of media/explode.swf into out/ instead." >&2
./build/release/app/swfview --render out --frames all media/explode.swf
echo "Wrote $(ls out/frame-*.png | wc -l) frames to out/ (out/frame-00001.png ...)." >&2
