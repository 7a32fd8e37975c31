#!/usr/bin/env bash
# Configures and builds Zelk Fleet into ./build (extra arguments go to CMake's configure step).
#   ZELK_TARGETS  build only these targets (space-separated); everything by default
set -euo pipefail
cd "$(dirname "$0")/.."
build_type=${ZELK_BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@"
targets=()
for target in ${ZELK_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
