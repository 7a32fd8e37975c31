#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
dbus-run-session -- bash scripts/test-session.sh \
  ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
