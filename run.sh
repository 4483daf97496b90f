#!/usr/bin/env bash
# Installs what is missing, builds, and starts KVANTIR in its disk directory.
# Options after the script name go to the program (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/kvantir --dir build/disk "$@"
