#!/usr/bin/env bash
# Buying in the shop: the castle's coin button opens the shop, its all-goods page, the buy
# button of coin_3; the purchase runs through the store stand-in and the game server, and the
# castle holds the credited coins while the store lists nothing owned. Then the purchase sheet
# answers "cancel": the shop stays, no coins arrive.
#   shop-purchase.sh GAME SERVER STORE WORK
set -euo pipefail
game="$(realpath "$1")"
server="$(realpath "$2")"
store="$(realpath "$3")"
work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../../../.." && pwd)"
mkdir -p "$work"
cd "$work"
source "$repo/tests/server/nakama-js/lib.sh"
data="$(mktemp -d)"
trap 'stop_started; mkdir -p logs; cp "$data"/*.log logs/ 2>/dev/null || true; rm -rf "$data"' EXIT

product=com.qemra.gildmere.coin_3
pack=4500  # the product's coins in server/data/product_inventory.json
start "$data/store.log" "$store" --port 0
store_port="$port"
start "$data/server.log" "$server" --port 0 --data-dir "$data/server" --server-key shopkey \
  --runtime-env "store_verifier_url=http://127.0.0.1:$store_port/v1"
server_port="$port"

cat > "$data/record.json" <<'END'
{"tutorialProgress": 10, "level": 49, "life": 5, "coin": 2400, "scrollNum": 3, "finishTaskString": "0;1;2;",
 "PreGetDailyBonusTime2": "2026:07:01", "ComboShowNum": 1, "ComboStartTM": 63918500400, "SaleShowNum": 1,
 "SaleShowTime_L": 63918500400, "BankSaleShowNum": 1, "BankSaleStartTM": 63918500400, "isShowBankLastTime": true,
 "UnlockAreaBomb": true, "UnlockColorBomb": true, "UnlockDoubleBee": true, "UnlockSpoon": true, "UnlockHammar": true,
 "UnlockGlove": true}
END
device="$data/device"
mkdir -p "$device"

play() {
  local script="$1" log="$2" dump="$3"
  "$game" --headless --seed 7 --clock 1782907200 --size 720x1280 --data-dir "$device" \
    --resources "$repo/resources" --input "$script" --dump-record "$dump" \
    --set nakama.host=127.0.0.1 --set nakama.port="$server_port" --set nakama.serverKey=shopkey \
    --set nakama.debugLogging=true --set push.token=test-push-token \
    --set billing.storeUrl="http://127.0.0.1:$store_port/v1" --set billing.account=phone "${@:4}" > /dev/null 2> "$log"
}
coins() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["coin"])' "$1"; }
owned() { curl -sf "http://127.0.0.1:$store_port/v1/purchases?account=phone" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["purchases"]))'; }
fail() {
  echo "shop-purchase: $1"
  for f in "$data"/*.log; do echo "--- $f"; tail -n 60 "$f"; done
  exit 1
}

open_and_buy() {
  cat <<END
until InitGame: start menu shown 60
tap PlayBtn
until Scene loaded: CastleScene 30
wait 4
tap glodBtn
wait 2
tap PackageBtn
wait 1
tap BuyBtn3
END
}

{ open_and_buy; printf 'until Post-acknowledge purchase sync 60\nuntil ForceFullPull successful 30\nwait 3\nquit\n'; } > "$data/buy.txt"
play "$data/buy.txt" "$data/game-1.log" "$data/record-1.json" --record "$data/record.json" ||
  fail "the purchase did not go through (status $?)"
grep -q "Myket purchase succeeded: $product" "$data/game-1.log" || fail "no purchase made at the store"
grep -q "Calling validate_purchase_rpc" "$data/game-1.log" || fail "the purchase was not validated"
[[ "$(coins "$data/record-1.json")" == $((2400 + pack)) ]] ||
  fail "the game holds $(coins "$data/record-1.json") coins, not $((2400 + pack))"
[[ "$(owned)" == 0 ]] || fail "the store still lists $(owned) owned purchases"

{ open_and_buy; printf 'until Myket purchase failed 30\nwait 2\nquit\n'; } > "$data/cancel.txt"
play "$data/cancel.txt" "$data/game-2.log" "$data/record-2.json" --set billing.purchaseAnswer=cancel ||
  fail "the cancelled purchase run failed (status $?)"
grep -q "Myket purchase failed: the player cancelled the purchase" "$data/game-2.log" || fail "the sheet was not cancelled"
! grep -q "Calling validate_purchase_rpc" "$data/game-2.log" || fail "a cancelled purchase was validated"
[[ "$(coins "$data/record-2.json")" == $((2400 + pack)) ]] ||
  fail "after the cancel the game holds $(coins "$data/record-2.json") coins, not $((2400 + pack))"
echo "shop-purchase: bought once, the cancel credited nothing"
