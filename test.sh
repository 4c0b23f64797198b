#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to CTest: ./test.sh -L pfs
set -euo pipefail
cd "$(dirname "$0")"

tools/install-packages.sh
cmake --preset release
cmake --build --preset release
# The host runs on the wall clock: on a loaded machine a frame can come late enough for a sprite to pass over the
# frame that starts its sound. What fails again when run alone is ours.
ctest --preset release -j"$(nproc)" "$@" || {
    echo "running the failed tests again, alone"
    ctest --preset release --rerun-failed "$@"
}
