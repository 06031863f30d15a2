#!/usr/bin/env bash
# Builds the release preset's JPEG benchmark and runs it: DecodeJPEG against
# libjpeg-turbo on a large photograph. Arguments go to the benchmark, e.g.
#   ./bench.sh --photo=/path/to/photo.jpg --benchmark_filter=q90
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bench_jpeg bench_render
# The software device's drawing speed (fan and showcase frame per raster path).
./build/release/bench/render/bench_render
exec ./build/release/bench/bench_jpeg "$@"
