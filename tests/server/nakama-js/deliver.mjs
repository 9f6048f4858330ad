// A second device of a player's account: signs in with the game's device id, has gildmere-store
// issue a coin pack for the account's user name and validates it, as the shop on another phone
// would. Prints the coins the server's copy holds after the credit.
//   node deliver.mjs PORT SERVER_KEY STORE_PORT DEVICE_ID [PRODUCT]
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey, storePort, deviceId, product = "com.qemra.gildmere.coin_2"] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);

const session = await client.authenticateDevice(deviceId, false);
const bought = await fetch(`http://127.0.0.1:${storePort}/v1/purchases`, {
  method: "POST",
  headers: { "Content-Type": "application/json" },
  body: JSON.stringify({ product_id: product, developer_payload: session.username }),
});
assert.equal(bought.status, 200, "the store refused the purchase");
const { token } = await bought.json();
const answer = (await client.rpc(session, "validate_purchase_rpc", { transactionId: token, productId: product, store: 5 }))
  .payload;
assert.equal(answer.success, true, JSON.stringify(answer));
const copy = (await client.rpc(session, "fetch_user_data_rpc", {})).payload;
console.log("delivered " + product + ", the server's copy holds " + copy.data.coin + " coins");
