#!/usr/bin/env bash
# A purchase validated on another device of the account reaches the game: the game waits in the
# castle while a second device (the official JavaScript client, deliver.mjs) buys a coin pack at
# gildmere-store and validates it; the game takes the server's notification, pulls, and its
# coins hold the credit. Then the game is stopped, the second device buys again, and the next
# start delivers it at sign-in. Each run's last frame is a screenshot.
#   purchase-delivery.sh GAME SERVER STORE WORK [SHOTS_DIR]   (shots default: WORK/shots)
set -euo pipefail
game="$(realpath "$1")"
server="$(realpath "$2")"
store="$(realpath "$3")"
work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../../../.." && pwd)"
mkdir -p "$work" "${5:-$work/shots}"
shots="$(realpath "${5:-$work/shots}")"
cd "$work"
source "$repo/tests/server/nakama-js/lib.sh"
cp "$repo/tests/server/nakama-js/deliver.mjs" .
data="$(mktemp -d)"
# The logs stay in the work folder for a look after a failure.
trap 'stop_started; mkdir -p logs; cp "$data"/*.log logs/ 2>/dev/null || true; rm -rf "$data"' EXIT

product=com.qemra.gildmere.coin_2
pack=2200  # the product's coins in server/data/product_inventory.json
start "$data/store.log" "$store" --port 0
store_port="$port"
start "$data/server.log" "$server" --port 0 --data-dir "$data/server" --server-key jskey \
  --runtime-env "store_verifier_url=http://127.0.0.1:$store_port/v1"
server_port="$port"

# A returning player (no tutorial or offer covers the castle) with 2400 coins.
cat > "$data/record.json" <<'END'
{"tutorialProgress": 10, "level": 49, "life": 5, "coin": 2400, "scrollNum": 3, "finishTaskString": "0;1;2;",
 "PreGetDailyBonusTime2": "2026:07:01", "ComboShowNum": 1, "ComboStartTM": 63918500400, "SaleShowNum": 1,
 "SaleShowTime_L": 63918500400, "BankSaleShowNum": 1, "BankSaleStartTM": 63918500400, "isShowBankLastTime": true,
 "UnlockAreaBomb": true, "UnlockColorBomb": true, "UnlockDoubleBee": true, "UnlockSpoon": true, "UnlockHammar": true,
 "UnlockGlove": true}
END
device="$data/device"
mkdir -p "$device"

# The game on the steady clock: what the server sends unasked comes in real time.
play() {
  local size="$1" script="$2" log="$3" dump="$4"
  "$game" --headless --seed 7 --clock 1782907200 --size "$size" --data-dir "$device" \
    --resources "$repo/resources" --input "$script" --dump-record "$dump" \
    --set nakama.host=127.0.0.1 --set nakama.port="$server_port" --set nakama.serverKey=jskey \
    --set nakama.debugLogging=true --set push.token=test-push-token "${@:5}" > /dev/null 2> "$log"
}
coins() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["coin"])' "$1"; }
fail() {
  echo "purchase-delivery: $1"
  for f in "$data"/*.log; do echo "--- $f"; tail -n 60 "$f"; done
  exit 1
}

cat > "$data/waiting.txt" <<END
until InitGame: start menu shown 60
tap PlayBtn
until Purchase success: ProductId=$product 120
until ForceFullPull successful 30
wait 3
shot $shots/purchase-delivered-1080x1920.png
quit
END
play 1080x1920 "$data/waiting.txt" "$data/game-1.log" "$data/record-1.json" --record "$data/record.json" &
game_pid=$!
# In the castle, the new player's record pushed: the second device buys.
for _ in $(seq 1 600); do
  grep -q "SceneTransManager: loading CastleScene" "$data/game-1.log" 2>/dev/null &&
    grep -q "Pushed to server" "$data/game-1.log" && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 2
node deliver.mjs "$server_port" jskey "$store_port" "$(cat "$device/deviceid")" "$product" ||
  fail "the second device's purchase failed"
wait "$game_pid" || fail "the waiting game did not take the delivery (status $?)"
[[ "$(coins "$data/record-1.json")" == $((2400 + pack)) ]] ||
  fail "the running game holds $(coins "$data/record-1.json") coins, not $((2400 + pack))"
grep -q "Notification received: Code=1" "$data/game-1.log" || fail "no code-1 notification in the game's log"

# The game stopped: bought on the other device, delivered at the next sign-in.
node deliver.mjs "$server_port" jskey "$store_port" "$(cat "$device/deviceid")" "$product" ||
  fail "the second device's purchase failed"
cat > "$data/next-start.txt" <<END
until Purchase success: ProductId=$product 120
until ForceFullPull successful 30
until InitGame: start menu shown 60
tap PlayBtn
until Scene loaded: CastleScene 15
wait 5
shot $shots/purchase-delivered-720x1280.png
quit
END
play 720x1280 "$data/next-start.txt" "$data/game-2.log" "$data/record-2.json" ||
  fail "the next start did not deliver the purchase (status $?)"
[[ "$(coins "$data/record-2.json")" == $((2400 + 2 * pack)) ]] ||
  fail "after the next start the game holds $(coins "$data/record-2.json") coins, not $((2400 + 2 * pack))"
echo "purchase-delivery: both purchases delivered"
