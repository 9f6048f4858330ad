# Sourced by the scripts that run the official JavaScript client: installs it (and ws) into the
# current folder, and starts programs that report their port. A failed install fails the caller.
export SCARF_ANALYTICS=false  # the client's install-time telemetry, off (install scripts are not run anyway)
if [[ ! -f node_modules/@heroiclabs/nakama-js/package.json || ! -f node_modules/ws/package.json ]]; then
  echo '{"name":"gildmere-nakama-js-check","private":true}' > package.json
  npm install --no-audit --no-fund --ignore-scripts --loglevel=error \
    @heroiclabs/nakama-js@2.8.0 ws@8.18.0
fi

pids=()
stop_started() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pids=()
}

# Starts a program that prints "listening port N" and sets $port.
start() {
  local log="$1"
  shift
  "$@" > "$log" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^listening port \([0-9]*\).*/\1/p' "$log")"
    [[ -n "$port" ]] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "$1 did not report its port"
  cat "$log"
  exit 1
}
