#!/bin/sh
# Starts Corvane as a workstation with the NetWare and VINES stand-in clients
# and a freshly seeded named world, for trying the NetWare and VINES features
# by hand. A plain `make run` has neither client.
#
#   scripts/run-with-standins.sh [world] [program arguments...]
#
# Worlds: bindery, nds, netware, vines, all (the default). The world folder is
# kept after the program ends (its path is printed); set CORVANE_WORLD_DIR to
# use a folder of your own (it must be empty or absent).
set -eu

cd "$(dirname "$0")/.."
world=${1:-all}
[ $# -gt 0 ] && shift
build=${CORVANE_BUILD_DIR:-build/release}

if [ ! -x "$build/app/corvane" ] || [ ! -x "$build/standins/nwsim_seed" ]; then
    make build-release
fi

folder=${CORVANE_WORLD_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/corvane-world.XXXXXX")}
"$build/standins/nwsim_seed" "$world" "$folder"
echo "Simulated NetWare and VINES world ($world): $folder"

CORVANE_NWAPI="$PWD/$build/standins/nwapi/libnwapi.so"
CORVANE_VNSAPI="$PWD/$build/standins/vnsapi/libvnsapi.so"
CORVANE_NWSIM="$folder"
CORVANE_VNSSIM="$folder"
export CORVANE_NWAPI CORVANE_VNSAPI CORVANE_NWSIM CORVANE_VNSSIM
exec "$build/app/corvane" "$@"
