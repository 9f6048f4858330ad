// The official JavaScript client against gildmere-server: sign-in, refresh, account, storage,
// server functions over HTTP (session and HTTP key) and over the socket, tournament records,
// socket connect and close.
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client, Session } = require("@heroiclabs/nakama-js");

const [port, serverKey, httpKey] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);
const deviceId = "nakama-js-" + Date.now();

const steps = [];
async function step(name, fn) {
  try {
    await fn();
    steps.push(name);
    console.log("ok   " + name);
  } catch (e) {
    console.error("FAIL " + name + ": " + (e?.stack ?? JSON.stringify(e)));
    process.exitCode = 1;
    throw e;
  }
}

async function errorOf(promise) {
  try {
    await promise;
  } catch (e) {
    return e;
  }
  assert.fail("expected the call to fail");
}

let session;
await step("device sign-in creates the account", async () => {
  session = await client.authenticateDevice(deviceId, true, undefined, { client_version: "1.072", os: "node" });
  assert.equal(session.created, true);
  assert.match(session.user_id, /^[0-9a-f-]{36}$/);
  assert.ok(session.refresh_token);
  assert.equal(session.vars.client_version, "1.072");
  assert.ok(!session.isexpired(Date.now() / 1000));
  const again = await client.authenticateDevice(deviceId, true);
  assert.equal(again.created, false);
  assert.equal(again.user_id, session.user_id);
});

await step("a wrong server key is refused", async () => {
  const other = new Client("not-the-key", "127.0.0.1", port, false, 5000, false);
  const e = await errorOf(other.authenticateDevice(deviceId, true));
  assert.equal(e.status, 401);
  const body = await e.json();
  assert.equal(body.code, 16);
});

await step("session refresh gives a new token for the same user", async () => {
  const refreshed = await client.sessionRefresh(session, { client_version: "1.073" });
  assert.equal(refreshed.user_id, session.user_id);
  assert.equal(refreshed.vars.client_version, "1.073");
  const restored = Session.restore(refreshed.token, refreshed.refresh_token);
  assert.equal(restored.user_id, session.user_id);
  session = refreshed;
});

await step("account read, update and custom id link", async () => {
  await client.updateAccount(session, { display_name: "Tester" });
  await client.linkCustom(session, { id: "custom-" + deviceId });
  const account = await client.getAccount(session);
  assert.equal(account.user.id, session.user_id);
  assert.equal(account.user.display_name, "Tester");
  assert.equal(account.custom_id, "custom-" + deviceId);
  assert.equal(account.devices[0].id, deviceId);
});

await step("storage write then read", async () => {
  const acks = await client.writeStorageObjects(session, [
    { collection: "client_info", key: "device_info", value: { fcm_token: "abc" }, permission_read: 1, permission_write: 1 },
  ]);
  assert.equal(acks.acks.length, 1);
  const read = await client.readStorageObjects(session, {
    object_ids: [{ collection: "client_info", key: "device_info", user_id: session.user_id }],
  });
  assert.equal(read.objects.length, 1);
  assert.deepEqual(read.objects[0].value, { fcm_token: "abc" });
  assert.equal(read.objects[0].version, acks.acks[0].version);
  const stale = await errorOf(client.writeStorageObjects(session, [
    { collection: "client_info", key: "device_info", value: { fcm_token: "x" }, version: "stale" },
  ]));
  assert.equal(stale.status, 400);
  const listed = await client.listStorageObjects(session, "client_info", session.user_id);
  assert.equal(listed.objects.length, 1);
});

await step("server functions answer their records", async () => {
  const status = await client.rpc(session, "check_user_data_status_rpc", {});
  assert.deepEqual(status.payload, { success: true, hasData: false, lastUpdateTime: 0 });
  const push = await client.rpc(session, "update_user_data_rpc", {
    data: { level: 3, coin: 120 }, reason: "Initial data push for new user", lastSyncTime: -1,
  });
  assert.equal(push.payload.success, true);
  assert.equal(push.payload.serverDataNewer, false);
  const fetched = await client.rpc(session, "fetch_user_data_rpc", {});
  assert.equal(fetched.payload.data.coin, 120);
  assert.equal(fetched.payload.lastUpdateTime, push.payload.updateTime);
  const versions = await client.rpcHttpKey(httpKey, "get_app_versions_rpc", {});
  assert.equal(versions.payload.success, true);
  assert.ok(versions.payload.data.current_version);
  const missing = await errorOf(client.rpc(session, "no_such_rpc", {}));
  assert.equal(missing.status, 404);
});

await step("tournament records of an unknown tournament are not found; bad owners are refused", async () => {
  const unknown = await errorOf(client.listTournamentRecords(session, "js cup", [session.user_id], 10));
  assert.equal(unknown.status, 404);
  const bad = await errorOf(client.listTournamentRecords(session, "js cup", ["not-a-user"], 10));
  assert.equal(bad.status, 400);
});

await step("socket connects, answers a ping and a function call, and closes", async () => {
  const socket = client.createSocket(false, false);
  let closed;
  const closedEvent = new Promise((resolve) => { closed = resolve; });
  socket.ondisconnect = () => closed();
  await socket.connect(session, false);
  const answer = await socket.rpc("get_game_data_version_rpc", "{}");
  assert.equal(JSON.parse(answer.payload).success, true);
  await socket.send({ ping: {} }, 3000);
  socket.disconnect(true);
  await closedEvent;
});

await step("a socket with a bad token is refused", async () => {
  const socket = client.createSocket(false, false);
  const bad = Session.restore(session.token.slice(0, -4) + "AAAA", session.refresh_token);
  await errorOf(socket.connect(bad, false));
});

console.log(`nakama-js check: ${steps.length} steps passed`);
process.exit(process.exitCode ?? 0);
