#!/usr/bin/env bash
# Installs the official JavaScript client (and ws) into a test folder and runs check.mjs against
# a gildmere-server on a free loopback port, then purchase.mjs with a gildmere-store as the
# server's store verifier, then social.mjs, chat.mjs and tournament.mjs. A failed install fails the test.
set -euo pipefail
server="$1"
work="$2"
store="$3"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
cd "$work"
source "$here/lib.sh"
cp "$here/steps.mjs" "$here/check.mjs" "$here/purchase.mjs" "$here/social.mjs" "$here/chat.mjs" "$here/tournament.mjs" .
data="$(mktemp -d)"
trap 'stop_started; rm -rf "$data"' EXIT

start "$data/store.log" "$store" --port 0
store_port="$port"
start "$data/server.log" "$server" --port 0 --data-dir "$data/data" --server-key jskey --http-key jshttpkey \
  --runtime-env "store_verifier_url=http://127.0.0.1:$store_port/v1"
node check.mjs "$port" jskey jshttpkey
node social.mjs "$port" jskey || { cat "$data/server.log"; exit 1; }
node chat.mjs "$port" jskey || { cat "$data/server.log"; exit 1; }
node purchase.mjs "$port" jskey "$store_port" || { cat "$data/server.log"; exit 1; }
node tournament.mjs "$port" jskey jshttpkey "$here/../../../server/data/level_limits.json" || { cat "$data/server.log"; exit 1; }
