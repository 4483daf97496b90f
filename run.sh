#!/usr/bin/env bash
# Installs what is missing, builds, and starts KVANTIR on the build's disk directory.
# Options after the script name go to the program (see ./run.sh --help); the paths in them are
# taken from the directory you run it in, wherever the checkout is.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$here"
  tools/deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)"
)
exec "$here/build/kvantir" --dir "$here/build/disk" "$@"
