#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to CTest: ./test.sh -L pfs
set -euo pipefail
cd "$(dirname "$0")"

tools/install-packages.sh
cmake --preset release
cmake --build --preset release
ctest --preset release -j"$(nproc)" "$@"
