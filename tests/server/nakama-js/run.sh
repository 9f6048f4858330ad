#!/usr/bin/env bash
# Installs the official JavaScript client (and ws) into a test folder and runs check.mjs against
# a gildmere-server on a free loopback port. A failed install fails the test.
set -euo pipefail
server="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
cd "$work"
export SCARF_ANALYTICS=false  # the client's install-time telemetry, off (install scripts are not run anyway)
if [[ ! -f node_modules/@heroiclabs/nakama-js/package.json || ! -f node_modules/ws/package.json ]]; then
  echo '{"name":"gildmere-nakama-js-check","private":true}' > package.json
  npm install --no-audit --no-fund --ignore-scripts --loglevel=error \
    @heroiclabs/nakama-js@2.8.0 ws@8.18.0
fi
cp "$here/check.mjs" .
data="$(mktemp -d)"
log="$data/server.log"
"$server" --port 0 --data-dir "$data/data" --server-key jskey --http-key jshttpkey > "$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^listening port \([0-9]*\).*/\1/p' "$log")"
  [[ -n "$port" ]] && break
  kill -0 "$pid" 2>/dev/null || { cat "$log"; exit 1; }
  sleep 0.1
done
[[ -n "$port" ]] || { echo "the server did not report its port"; cat "$log"; exit 1; }
node check.mjs "$port" jskey jshttpkey
