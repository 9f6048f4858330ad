# Sourced by the scripts that run the game headless (on the steady clock, so what the server
# sends unasked comes in real time) against a gildmere-store and a gildmere-server:
#   source store-run.sh GAME SERVER STORE WORK NAME
# Sets repo, data (a temporary folder whose logs are kept in WORK/logs), store_port, server_port
# and device (the data folder of a returning player: no tutorial or offer covers the castle,
# 2400 coins; its fields in $data/record.json for the first run's --record). Gives play, coins,
# fail.
game="$(realpath "$1")"
server="$(realpath "$2")"
store="$(realpath "$3")"
work="$4"
run_name="$5"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)"
mkdir -p "$work"
cd "$work"
source "$repo/tests/server/nakama-js/lib.sh"
data="$(mktemp -d)"
trap 'stop_started; mkdir -p logs; cp "$data"/*.log logs/ 2>/dev/null || true; rm -rf "$data"' EXIT

start "$data/store.log" "$store" --port 0
store_port="$port"
start "$data/server.log" "$server" --port 0 --data-dir "$data/server" --server-key runkey \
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

# play SIZE SCRIPT LOG DUMP [FLAG...]: one run of the game on the device.
play() {
  local size="$1" script="$2" log="$3" dump="$4"
  "$game" --headless --seed 7 --clock 1782907200 --size "$size" --data-dir "$device" \
    --resources "$repo/resources" --input "$script" --dump-record "$dump" \
    --set nakama.host=127.0.0.1 --set nakama.port="$server_port" --set nakama.serverKey=runkey \
    --set nakama.debugLogging=true --set push.token=test-push-token "${@:5}" > /dev/null 2> "$log"
}
coins() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["coin"])' "$1"; }
fail() {
  echo "$run_name: $1"
  for f in "$data"/*.log; do echo "--- $f"; tail -n 60 "$f"; done
  exit 1
}
