#!/usr/bin/env bash
# Runs the hostile-router test program ($1) in a network namespace of its own: loopback, and a veth pair
# whose far end, 10.99.0.1, is the default gateway where the fake devices answer. Skips (77) where no
# namespace can be made.
source "$(dirname "$0")/../e2e/private_network.sh"
if ! enter_private_network "$@"; then
  echo "SKIP: no network namespace of its own can be made here (unshare)"
  exit 77
fi
set -euo pipefail
ip link add lan0 type veth peer name gw0
ip addr add 10.99.0.2/24 dev lan0
ip addr add 10.99.0.1/24 dev gw0
ip link set lan0 up
ip link set gw0 up
ip route add default via 10.99.0.1 dev lan0
exec "$@"
