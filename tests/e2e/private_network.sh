# Runs the calling script again inside a network namespace of its own that holds only loopback, so that
# what a Server copy of the game asks of the home router (SSDP discovery on the LAN, NAT-PMP to the
# default gateway) never leaves the machine. Sourced before lib.sh, by scripts whose game becomes Server:
#   source private_network.sh; enter_private_network "$@"
# Result (status): 1 when no namespace can be made here (neither as root nor in a user namespace); the
# caller then skips what needs it. In the namespace it returns 0 and the script goes on.
enter_private_network() {
  [[ -n "${TAVOLEN_PRIVATE_NETWORK:-}" ]] && return 0
  command -v unshare >/dev/null && command -v ip >/dev/null || return 1
  local as=(--net)
  [[ $(id -u) -eq 0 ]] || as=(--user --map-root-user --net)
  unshare "${as[@]}" true 2>/dev/null || return 1
  # shellcheck disable=SC2016
  exec unshare "${as[@]}" env TAVOLEN_PRIVATE_NETWORK=1 bash -c 'ip link set lo up && exec bash "$@"' \
    bash "$0" "$@"
}
