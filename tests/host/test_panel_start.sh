# Sourced by the program tests: start_test_panel BUILD_DIR WORK starts the loopback test panel
# (with its media server) in the background, adds its pid to WORK/pids and sets `url` to the
# panel's address once the media server is ready too; it fails the test when they do not start.
start_test_panel() {
  "$1/tools/test_panel/test_panel_server" --channels 6 --movies 4 --series 2 \
    --media "$2/media" > "$2/urls" 2> "$2/panel.log" &
  echo $! >> "$2/pids"
  # The panel prints its address, then the media server's once the channels are made.
  for _ in $(seq 1200); do
    [ "$(wc -l < "$2/urls")" -ge 2 ] && break
    sleep 0.1
  done
  if [ "$(wc -l < "$2/urls")" -lt 2 ]; then
    echo "the test panel did not start:" >&2; cat "$2/panel.log" >&2; exit 1
  fi
  url=$(head -n 1 "$2/urls")
}
