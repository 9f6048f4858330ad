// The official JavaScript client against gildmere-server and gildmere-store: purchases the store
// confirms are credited once, everything else is refused with nothing credited, and the outcome
// reaches the buyer as notifications (kept ones listed by cursor, received on the socket, deleted).
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { finish, step } from "./steps.mjs";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey, storePort] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);
const store = `http://127.0.0.1:${storePort}/v1`;
const stamp = Date.now();
const PRODUCT = "com.qemra.gildmere.coin_2";
const PRODUCT_COINS = 2200;


async function buy(productId, payload) {
  const res = await fetch(store + "/purchases", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ product_id: productId, developer_payload: payload }),
  });
  assert.equal(res.status, 200);
  return (await res.json()).token;
}

async function owned(payload) {
  const res = await fetch(store + "/purchases?developer_payload=" + encodeURIComponent(payload));
  return (await res.json()).purchases.map((p) => p.token);
}

async function player(name) {
  const session = await client.authenticateDevice(`purchase-${name}-${stamp}`, true, `${name}${stamp}`);
  const push = await client.rpc(session, "update_user_data_rpc", {
    data: { level: 3, coin: 100 }, reason: "Initial data push for new user", lastSyncTime: -1,
  });
  assert.equal(push.payload.success, true);
  return session;
}

async function coins(session) {
  return (await client.rpc(session, "fetch_user_data_rpc", {})).payload.data.coin;
}

async function validate(session, token, productId = PRODUCT, storeCode = 5) {
  return (await client.rpc(session, "validate_purchase_rpc", { transactionId: token, productId, store: storeCode })).payload;
}

async function kept(session) {
  const list = await client.listNotifications(session, 100);
  return list.notifications ?? [];
}

const alice = await player("alice");
const bob = await player("bob");

await step("a purchase the store confirms is credited, consumed, pending and notified", async () => {
  const socket = client.createSocket(false, false);
  const received = [];
  socket.onnotification = (n) => received.push(n);
  await socket.connect(alice, false);
  const token = await buy(PRODUCT, alice.username);
  const answer = await validate(alice, token);
  assert.equal(answer.success, true, JSON.stringify(answer));
  assert.equal(await coins(alice), 100 + PRODUCT_COINS);
  assert.deepEqual(await owned(alice.username), [], "the store consumed it");
  const blocked = await client.rpc(alice, "update_user_data_rpc", {
    data: { level: 3, coin: 100 }, reason: "stale", lastSyncTime: -1,
  });
  assert.equal(blocked.payload.success, false);
  assert.equal(blocked.payload.error.code, 10);
  const ack = await client.rpc(alice, "acknowledge_purchases_rpc", { transaction_ids: [token] });
  assert.equal(ack.payload.success, true);
  for (let i = 0; i < 50 && received.length === 0; ++i) await new Promise((r) => setTimeout(r, 20));
  assert.equal(received.length, 1);
  assert.equal(received[0].code, 1);
  assert.equal(received[0].persistent, true);
  assert.equal(received[0].content.transactionId, token);
  assert.equal(received[0].content.productId, PRODUCT);
  socket.disconnect(false);
  const list = await kept(alice);
  assert.deepEqual(list.map((n) => n.id), [received[0].id]);
  await client.deleteNotifications(alice, [received[0].id]);
  assert.deepEqual(await kept(alice), []);
});

await step("one token reported twice by its owner is credited once", async () => {
  const before = await coins(alice);
  const token = await buy(PRODUCT, alice.username);
  assert.equal((await validate(alice, token)).success, true);
  const again = await validate(alice, token);
  assert.equal(again.success, true, JSON.stringify(again));
  assert.equal(await coins(alice), before + PRODUCT_COINS);
  await client.rpc(alice, "acknowledge_purchases_rpc", { transaction_ids: [token] });
});

const refusals = [
  ["another user name as payload", async () => [await buy(PRODUCT, bob.username), PRODUCT, 5]],
  ["an unknown token", async () => ["no-such-token-" + stamp, PRODUCT, 5]],
  ["a product outside the inventory", async () => [await buy("com.qemra.gildmere.nothing", alice.username),
    "com.qemra.gildmere.nothing", 5]],
  ["a token of another product", async () => [await buy("com.qemra.gildmere.coin_1", alice.username), PRODUCT, 5]],
  ["store 4 without test_deployment", async () => ["sandbox-" + stamp, PRODUCT, 4]],
  ["an unknown store", async () => [await buy(PRODUCT, alice.username), PRODUCT, 9]],
];
for (const [name, make] of refusals) {
  await step(`refused, nothing credited: ${name}`, async () => {
    for (const n of await kept(alice)) await client.deleteNotifications(alice, [n.id]);
    const before = await coins(alice);
    const socket = client.createSocket(false, false);
    const received = [];
    socket.onnotification = (n) => received.push(n);
    await socket.connect(alice, false);
    const [token, productId, storeCode] = await make();
    const answer = await validate(alice, token, productId, storeCode);
    assert.equal(answer.success, false, JSON.stringify(answer));
    assert.ok(answer.error.code > 0);
    assert.equal(await coins(alice), before);
    for (let i = 0; i < 50 && received.length === 0; ++i) await new Promise((r) => setTimeout(r, 20));
    assert.equal(received.length, 1);
    assert.equal(received[0].code, 2);
    assert.equal(received[0].content.productId, productId);
    assert.deepEqual(await kept(alice), [], "a refusal is not kept");
    socket.disconnect(false);
  });
}

await step("a consumed token is refused for a second account", async () => {
  const token = await buy(PRODUCT, alice.username);
  assert.equal((await validate(alice, token)).success, true);
  await client.rpc(alice, "acknowledge_purchases_rpc", { transaction_ids: [token] });
  const before = await coins(bob);
  const answer = await validate(bob, token);
  assert.equal(answer.success, false);
  assert.equal(await coins(bob), before);
});

await step("a token consumed at the store before any credit is refused", async () => {
  const token = await buy(PRODUCT, bob.username);
  const res = await fetch(store + "/consume", {
    method: "POST", headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ product_id: PRODUCT, token }),
  });
  assert.equal(res.status, 200);
  const before = await coins(bob);
  assert.equal((await validate(bob, token)).success, false);
  assert.equal(await coins(bob), before);
});

await step("kept notifications are listed by cacheable cursor and deleted", async () => {
  for (const n of await kept(bob)) await client.deleteNotifications(bob, [n.id]);
  const tokens = [];
  for (let i = 0; i < 3; ++i) {
    const token = await buy(PRODUCT, bob.username);
    assert.equal((await validate(bob, token)).success, true);
    tokens.push(token);
  }
  await client.rpc(bob, "acknowledge_purchases_rpc", { transaction_ids: tokens });
  const first = await client.listNotifications(bob, 2);
  assert.equal(first.notifications.length, 2);
  assert.ok(first.cacheable_cursor);
  const second = await client.listNotifications(bob, 2, first.cacheable_cursor);
  assert.equal(second.notifications.length, 1);
  const seen = [...first.notifications, ...second.notifications].map((n) => n.content.transactionId);
  assert.deepEqual(seen, tokens);
  const later = await client.listNotifications(bob, 2, second.cacheable_cursor);
  assert.deepEqual(later.notifications ?? [], []);
  assert.equal(later.cacheable_cursor, second.cacheable_cursor);
  await client.deleteNotifications(bob, [...first.notifications, ...second.notifications].map((n) => n.id));
  assert.deepEqual(await kept(bob), []);
});

finish("purchase");
