# Sourced by the tool tests: starts the loopback panel program in the background with the given
# arguments, stops it when the script exits, and sets `url` to its address.
# Usage: start_test_panel TEST_PANEL_SERVER WORK_DIR [ARGS...]
start_test_panel() {
  local server="$1" work="$2"
  shift 2
  "$server" "$@" > "$work/url" 2> "$work/server.err" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [[ -s "$work/url" ]] && break
    sleep 0.05
  done
  url="$(head -n 1 "$work/url")"
}
