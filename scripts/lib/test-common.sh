# What scripts/test and scripts/soak-tests share: the builds, the test runs and the Wine prefix.
# Sourced, with $root set to the repository's root.

# Configures and builds in the directory given with the options that follow, warnings as errors.
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DTAVOLEN_WERROR=ON "$@" >/dev/null
  cmake --build "$dir"
}

# Runs the tests of a build directory; more ctest options may follow.
run_tests() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j 2 "$@"
}

# Makes one fresh Wine prefix in a temporary folder, used until end_wine, and starts the Wine server that
# the Windows tests share. Sets wine_home.
start_wine() {
  wine_home=$(mktemp -d /tmp/tavolen-wine.XXXXXX)
  export WINEPREFIX=$wine_home/prefix WINEDEBUG=-all
  /usr/lib/wine/wine64 wineboot -i >"$wine_home/wineboot.log" 2>&1
  # A program that starts while Wine's server is ending fails; so the tests share one server that stays
  # until it is stopped, started once wineboot's has ended. Wine's services start with it here, holding no
  # test's output: a service started by a test would keep that test's output open, and so the test running.
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p
  /usr/lib/wine/wine64 wineboot </dev/null >>"$wine_home/wineboot.log" 2>&1
}

# Stops the Wine server and removes the prefix of start_wine.
end_wine() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [[ -n "${wine_home:-}" ]] && rm -rf "$wine_home"
}

# The sanitizers' options for the tests of the sanitizer build.
export_sanitizer_options() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
}
