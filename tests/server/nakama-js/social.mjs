// The official JavaScript client against gildmere-server: users by id, the friend list with its
// states, adding and deleting friends (the other player's socket hearing the server's friend
// notifications), the account update, and the server's refusal of priced looks not owned.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { finish, step } from "./steps.mjs";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);
const stamp = Date.now();


async function refusal(promise) {
  try {
    await promise;
  } catch (e) {
    return e;
  }
  assert.fail("expected the call to be refused");
}

const alice = await client.authenticateDevice("social-alice-" + stamp, true);
const bob = await client.authenticateDevice("social-bob-" + stamp, true);

await step("users are read by id; an unknown id is left out", async () => {
  await client.updateAccount(bob, { display_name: "Bob", avatar_url: "2" });
  const found = await client.getUsers(alice, [bob.user_id, "00000000-0000-4000-8000-000000000000"]);
  assert.equal(found.users.length, 1);
  assert.equal(found.users[0].id, bob.user_id);
  assert.equal(found.users[0].display_name, "Bob");
  assert.equal(found.users[0].avatar_url, "2");
});

await step("a request and its acceptance reach the other player's socket", async () => {
  const socket = client.createSocket(false, false);
  const heard = [];
  let wake;
  socket.onnotification = (n) => {
    heard.push(n);
    if (wake) wake();
  };
  await socket.connect(bob, false);
  const next = (count) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no notification")), 5000);
      wake = () => heard.length >= count && (clearTimeout(timer), resolve());
      wake();
    });
  assert.equal(await client.addFriends(alice, [bob.user_id]), true);
  await next(1);
  assert.equal(heard[0].code, -2);
  assert.equal(heard[0].sender_id, alice.user_id);
  assert.equal(heard[0].content.username, alice.username);

  const sent = await client.listFriends(alice, 1);
  assert.equal(sent.friends.length, 1);
  assert.equal(sent.friends[0].user.id, bob.user_id);
  const received = await client.listFriends(bob, 2);
  assert.equal(received.friends[0].user.id, alice.user_id);

  // Bob accepts: Alice is told (persistently), and both are friends.
  assert.equal(await client.addFriends(bob, [alice.user_id]), true);
  const told = await client.listNotifications(alice, 10);
  assert.equal(told.notifications.length, 1);
  assert.equal(told.notifications[0].code, -3);
  assert.equal((await client.listFriends(alice, 0)).friends.length, 1);
  assert.equal((await client.listFriends(bob)).friends[0].state, 0);
  socket.disconnect(false);
});

await step("a deleted friend is gone on both sides; oneself cannot be added", async () => {
  assert.equal(await client.deleteFriends(alice, [bob.user_id]), true);
  assert.equal((await client.listFriends(alice)).friends?.length ?? 0, 0);
  assert.equal((await client.listFriends(bob)).friends?.length ?? 0, 0);
  const self = await refusal(client.addFriends(alice, [alice.user_id]));
  assert.equal(self.status, 400);
});

await step("a priced frame the player does not own is refused by the server function", async () => {
  const free = await client.rpc(alice, "update_account_metadata_rpc", { cosmetics: { frameId: "0" } });
  assert.equal(free.payload.success, true);
  const priced = await client.rpc(alice, "update_account_metadata_rpc", { cosmetics: { frameId: "1" } });
  assert.equal(priced.payload.success, false);
  assert.ok(priced.payload.error.code > 0);
  const unknown = await client.rpc(alice, "update_account_metadata_rpc", { cosmetics: { frameId: "no-such" } });
  assert.equal(unknown.payload.success, false);
  const account = await client.getAccount(alice);
  assert.equal(JSON.parse(account.user.metadata).cosmetics.frameId, "0");
});

await step("a priced avatar the player does not own is refused on the account update", async () => {
  const e = await refusal(client.updateAccount(alice, { avatar_url: "13" }));
  assert.equal(e.status, 403);
  await client.updateAccount(alice, { avatar_url: "1", display_name: "Alice" });
  const account = await client.getAccount(alice);
  assert.equal(account.user.avatar_url, "1");
  assert.equal(account.user.display_name, "Alice");
});

finish("social");
