#!/usr/bin/env bash
# Starts qirTester on the user's display inside a network namespace of its
# own, joined by a veth pair to a second namespace where fake stations answer
# its discovery probe, so that its broadcasts never leave the machine. Run as
# root (it makes the namespaces):
#
#   scripts/try-discovery.sh [ID...]      (default: qiv-0001 qiv-0002 qiv-0003)
#
# Both namespaces have no link but lo and the veth pair; the tester's side has
# a default route over the pair, so 255.255.255.255 leads only to the
# stations. The namespaces are removed when qirTester ends, and on Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "$0: run as root (it makes network namespaces): sudo $0 $*" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "$0: DISPLAY is not set; qirTester needs an X display to show its dialog" >&2
  exit 1
fi
# Abstract X sockets and TCP belong to a network namespace; the tester's
# namespace reaches the display only through its socket file.
case "$DISPLAY" in
  :* | unix:*) number=${DISPLAY#*:} number=${number%%.*} ;;
  *) number= ;;
esac
if [ -z "$number" ] || [ ! -S "/tmp/.X11-unix/X$number" ]; then
  echo "$0: DISPLAY=$DISPLAY is not a local display with a socket in /tmp/.X11-unix;" \
       "a network namespace of its own cannot reach it" >&2
  exit 1
fi

ids=("$@")
[ ${#ids[@]} -gt 0 ] || ids=(qiv-0001 qiv-0002 qiv-0003)

if [ ! -x build/app/qirTester ] || [ ! -x build/tests/qiv_fake_stations ]; then
  scripts/install-deps.sh
  scripts/build.sh build
fi

tester=qivtry-$$-tester
stations=qivtry-$$-stations
app_pid=
stations_pid=

# shellcheck disable=SC2317  # reached through the traps
stop() {
  local pid
  for pid in "$@"; do
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# shellcheck disable=SC2317
cleanup() {
  trap - EXIT INT TERM
  stop ${app_pid:+"$app_pid"} ${stations_pid:+"$stations_pid"}
  ip netns delete "$tester" 2>/dev/null || true
  ip netns delete "$stations" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

ip netns add "$tester"
ip netns add "$stations"
ip -n "$tester" link set lo up
ip -n "$stations" link set lo up
# Made inside the tester's namespace with its peer in the stations': the pair
# never appears in the machine's own namespace.
ip -n "$tester" link add veth-tester type veth peer name veth-stations netns "$stations"
ip -n "$tester" addr add 10.77.1.1/24 dev veth-tester
ip -n "$stations" addr add 10.77.1.2/24 dev veth-stations
ip -n "$tester" link set veth-tester up
ip -n "$stations" link set veth-stations up
ip -n "$tester" route add default dev veth-tester

# The stations end by themselves after 60 s or 120 probes (two runs).
ip netns exec "$stations" build/tests/qiv_fake_stations "${ids[@]}" > >(sed -u 's/^/[stations] /') &
stations_pid=$!
for _ in $(seq 50); do
  [ -n "$(ip netns exec "$stations" ss -Hlun 'sport = :60751')" ] && break
  kill -0 "$stations_pid" 2>/dev/null || { echo "$0: the fake stations did not start" >&2; exit 1; }
  sleep 0.1
done

echo "qirTester in namespace $tester (10.77.1.1); fake stations in $stations (10.77.1.2): ${ids[*]}"
# The program needs no root: as the user who ran sudo, when there is one.
run_as=()
if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  run_as=(runuser -u "$SUDO_USER" --)
fi
QT_QPA_PLATFORM=xcb ip netns exec "$tester" "${run_as[@]}" build/app/qirTester &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=
exit "$status"
