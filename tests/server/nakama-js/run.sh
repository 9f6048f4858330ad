#!/usr/bin/env bash
# Installs the official JavaScript client (and ws) into a test folder and runs check.mjs against
# a gildmere-server on a free loopback port, then purchase.mjs with a gildmere-store as the
# server's store verifier, then tournament.mjs. A failed install fails the test.
set -euo pipefail
server="$1"
work="$2"
store="$3"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
cd "$work"
export SCARF_ANALYTICS=false  # the client's install-time telemetry, off (install scripts are not run anyway)
if [[ ! -f node_modules/@heroiclabs/nakama-js/package.json || ! -f node_modules/ws/package.json ]]; then
  echo '{"name":"gildmere-nakama-js-check","private":true}' > package.json
  npm install --no-audit --no-fund --ignore-scripts --loglevel=error \
    @heroiclabs/nakama-js@2.8.0 ws@8.18.0
fi
cp "$here/check.mjs" "$here/purchase.mjs" "$here/tournament.mjs" .
data="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$data"' EXIT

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

start "$data/store.log" "$store" --port 0
store_port="$port"
start "$data/server.log" "$server" --port 0 --data-dir "$data/data" --server-key jskey --http-key jshttpkey \
  --runtime-env "store_verifier_url=http://127.0.0.1:$store_port/v1"
node check.mjs "$port" jskey jshttpkey
node purchase.mjs "$port" jskey "$store_port" || { cat "$data/server.log"; exit 1; }
node tournament.mjs "$port" jskey jshttpkey "$here/../../../server/data/level_limits.json" || { cat "$data/server.log"; exit 1; }
