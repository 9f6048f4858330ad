#!/usr/bin/env bash
# Buying in the shop: the castle's coin button opens the shop, its all-goods page, the buy
# button of coin_3; the purchase runs through the store stand-in and the game server, and the
# castle holds the credited coins while the store lists nothing owned. Then the purchase sheet
# answers "cancel": the shop stays, no coins arrive.
#   shop-purchase.sh GAME SERVER STORE WORK
set -euo pipefail
source "$(dirname "$0")/store-run.sh" "$1" "$2" "$3" "$4" shop-purchase

product=com.qemra.gildmere.coin_3
pack=4500  # the product's coins in server/data/product_inventory.json
# The purchase sheet of the billing stand-in, at the store, for one store account.
shop=(--set billing.storeUrl="http://127.0.0.1:$store_port/v1" --set billing.account=phone)
owned() { curl -sf "http://127.0.0.1:$store_port/v1/purchases?account=phone" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["purchases"]))'; }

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
play 720x1280 "$data/buy.txt" "$data/game-1.log" "$data/record-1.json" "${shop[@]}" --record "$data/record.json" ||
  fail "the purchase did not go through (status $?)"
grep -q "Myket purchase succeeded: $product" "$data/game-1.log" || fail "no purchase made at the store"
grep -q "Calling validate_purchase_rpc" "$data/game-1.log" || fail "the purchase was not validated"
[[ "$(coins "$data/record-1.json")" == $((2400 + pack)) ]] ||
  fail "the game holds $(coins "$data/record-1.json") coins, not $((2400 + pack))"
[[ "$(owned)" == 0 ]] || fail "the store still lists $(owned) owned purchases"

{ open_and_buy; printf 'until Myket purchase failed 30\nwait 2\nquit\n'; } > "$data/cancel.txt"
play 720x1280 "$data/cancel.txt" "$data/game-2.log" "$data/record-2.json" "${shop[@]}" --set billing.purchaseAnswer=cancel ||
  fail "the cancelled purchase run failed (status $?)"
grep -q "Myket purchase failed: the player cancelled the purchase" "$data/game-2.log" || fail "the sheet was not cancelled"
! grep -q "Calling validate_purchase_rpc" "$data/game-2.log" || fail "a cancelled purchase was validated"
[[ "$(coins "$data/record-2.json")" == $((2400 + pack)) ]] ||
  fail "after the cancel the game holds $(coins "$data/record-2.json") coins, not $((2400 + pack))"
echo "shop-purchase: bought once, the cancel credited nothing"
