#!/usr/bin/env bash
# What a waiting program costs: CPU time of all its threads over a span of real time, as a
# percentage of one core, and the system calls it made a second.
#
#   tools/idle-cpu.sh [--xvfb] [--settle S] [--seconds N] [--strace] -- COMMAND [ARGS...]
#
#   --xvfb      run COMMAND on a fresh Xvfb server of its own (a window under Xvfb)
#   --settle S  seconds to let the program reach its wait before measuring (default 3)
#   --seconds N the span measured (default 10)
#   --strace    count the system calls instead (strace -c; the CPU figure is then not meaningful)
#
# CPU time is read from /proc/PID/task/*/schedstat (nanoseconds on the CPU), so small figures are
# exact rather than rounded to the 10 ms of the tick counters.
set -euo pipefail
xvfb=0 settle=3 seconds=10 trace=0
while (($#)); do
  case "$1" in
    --xvfb) xvfb=1 ;;
    --settle) settle="$2"; shift ;;
    --seconds) seconds="$2"; shift ;;
    --strace) trace=1 ;;
    --) shift; break ;;
    *) echo "idle-cpu.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
(($#)) || { echo "usage: tools/idle-cpu.sh [--xvfb] [--settle S] [--seconds N] [--strace] -- COMMAND..." >&2; exit 2; }

xpid=
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

if ((xvfb)); then
  display=$(( 90 + RANDOM % 400 ))
  while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  export DISPLAY=":$display"
fi

cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ < "$t" 2>/dev/null || continue
    total=$((total + run))
  done
  echo "$total"
}

"$@" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "idle-cpu.sh: the program ended before it was measured" >&2; exit 1; }
if ((trace)); then
  tids=$(ls /proc/"$pid"/task | paste -sd, -)
  echo "system calls over $seconds s of waiting:"
  timeout -s INT "$seconds" strace -c -f -p "$tids" 2>&1 || true
  exit 0
fi
a=$(cpu_ns "$pid")
sleep "$seconds"
b=$(cpu_ns "$pid")
awk -v ns=$((b - a)) -v s="$seconds" 'BEGIN { printf "%.3f %% of a core (%.1f ms of CPU in %d s)\n", ns / (s * 1e7), ns / 1e6, s }'
