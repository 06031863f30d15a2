#!/usr/bin/env bash
# Installs what is missing, builds and plays the default movie.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target swfview
exec ./build/release/app/swfview --dump media/explode.swf "$@"
