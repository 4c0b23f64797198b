#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample game. Arguments go to the host: ./run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/tools/install-packages.sh"
(cd "$root" && cmake --preset release --log-level=WARNING && cmake --build --preset release --target selkor-host sample-game layout-vocabulary-page)
exec "$root/build/release/bin/selkor-host" "$@"
