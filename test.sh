#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the release build and its tests
#   ./test.sh --asan   the same with AddressSanitizer and UndefinedBehaviorSanitizer as well
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
presets=(default)
[ "${1:-}" = "--asan" ] && presets+=(asan)
for p in "${presets[@]}"; do
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" -j "$(nproc)"
  ctest --preset "$p" -j "$(nproc)"
done
