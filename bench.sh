#!/usr/bin/env bash
# Builds the release preset's benchmarks and runs them:
#   bench_render  the software device's drawing speed (a 1920 x 1080 fan and a
#                 showcase frame, per raster path)
#   bench_load    a movie of 64 bitmaps to its first frame, scaling, memory
#   bench_dump    the dumps' MB/s on one core, and their peak memory
#   bench_render_full  --render --renderer full of a long movie, 1 thread to all
#   bench_jpeg    DecodeJPEG against libjpeg-turbo on a large photograph
#   bench_vector  the vector renderer against cairo on four 1920 x 1080 scenes
# Arguments go to bench_jpeg, e.g.
#   ./bench.sh --photo=/path/to/photo.jpg --benchmark_filter=q90
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bench_jpeg bench_render bench_load bench_dump bench_render_full \
  bench_vector
./build/release/bench/render/bench_render
echo
./build/release/bench/load/bench_load
echo
./build/release/bench/dump/bench_dump
echo
./build/release/bench/render_full/bench_render_full
echo
./build/release/bench/vector/bench_vector
echo
exec ./build/release/bench/bench_jpeg "$@"
