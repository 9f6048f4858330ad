#!/usr/bin/env bash
# A purchase validated on another device of the account reaches the game: the game waits in the
# castle while a second device (the official JavaScript client, deliver.mjs) buys a coin pack at
# gildmere-store and validates it; the game takes the server's notification, pulls, and its
# coins hold the credit. Then the game is stopped, the second device buys again, and the next
# start delivers it at sign-in. Each delivery opens the purchase's result dialog, which the back
# key closes; each run's last frame is a screenshot.
#   purchase-delivery.sh GAME SERVER STORE WORK [SHOTS_DIR]   (shots default: WORK/shots)
set -euo pipefail
shots="${5:-$4/shots}"
mkdir -p "$shots"
shots="$(realpath "$shots")"
source "$(dirname "$0")/store-run.sh" "$1" "$2" "$3" "$4" purchase-delivery
cp "$repo/tests/server/nakama-js/deliver.mjs" .

product=com.qemra.gildmere.coin_2
pack=2200  # the product's coins in server/data/product_inventory.json
cat > "$data/waiting.txt" <<END
until InitGame: start menu shown 60
tap PlayBtn
until Purchase success: ProductId=$product 120
until ForceFullPull successful 30
wait 3
key Escape
wait 2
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
node deliver.mjs "$server_port" runkey "$store_port" "$(cat "$device/deviceid")" "$product" ||
  fail "the second device's purchase failed"
wait "$game_pid" || fail "the waiting game did not take the delivery (status $?)"
[[ "$(coins "$data/record-1.json")" == $((2400 + pack)) ]] ||
  fail "the running game holds $(coins "$data/record-1.json") coins, not $((2400 + pack))"
grep -q "Notification received: Code=1" "$data/game-1.log" || fail "no code-1 notification in the game's log"

# The game stopped: bought on the other device, delivered at the next sign-in.
node deliver.mjs "$server_port" runkey "$store_port" "$(cat "$device/deviceid")" "$product" ||
  fail "the second device's purchase failed"
cat > "$data/next-start.txt" <<END
until Purchase success: ProductId=$product 120
until ForceFullPull successful 30
until InitGame: start menu shown 60
wait 1
key Escape
wait 1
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
