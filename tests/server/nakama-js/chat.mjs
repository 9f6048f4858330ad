// Chat with the official JavaScript client against gildmere-server: two players join the
// "global" room, see each other's presence, write, both receive (the sender too), list the kept
// messages page by page, and leave.
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);

function waitFor(list, predicate, what) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const check = () => {
      const found = list.find(predicate);
      if (found) return resolve(found);
      if (Date.now() - started > 10000) return reject(new Error("no " + what));
      setTimeout(check, 20);
    };
    check();
  });
}

async function player(name) {
  const session = await client.authenticateDevice("nakama-js-chat-" + name + "-" + Date.now(), true);
  const socket = client.createSocket(false, false);
  const messages = [];
  const presences = [];
  socket.onchannelmessage = (m) => messages.push(m);
  socket.onchannelpresence = (p) => presences.push(p);
  await socket.connect(session, true);
  return { session, socket, messages, presences };
}

const a = await player("a");
const b = await player("b");
const channelA = await a.socket.joinChat("global", 1, true, false);
assert.equal(channelA.id, "2...global");
assert.equal(channelA.self.user_id, a.session.user_id);
const channelB = await b.socket.joinChat("global", 1, true, false);
assert.equal(channelB.presences.length, 2);
const joined = await waitFor(a.presences, (p) => (p.joins ?? []).some((j) => j.user_id === b.session.user_id), "join");
assert.equal(joined.channel_id, "2...global");
console.log("ok   both join and see each other");

for (let i = 0; i < 3; i++) {
  const ack = await a.socket.writeChatMessage(channelA.id, { content: "m" + i, type: "message" });
  assert.ok(ack.message_id);
}
await waitFor(a.messages, (m) => m.content.content === "m2", "own message");
const got = await waitFor(b.messages, (m) => m.content.content === "m2", "message");
assert.equal(got.sender_id, a.session.user_id);
console.log("ok   both receive, the sender too");

const first = await client.listChannelMessages(a.session, channelA.id, 2, false);
assert.deepEqual(first.messages.map((m) => m.content.content), ["m2", "m1"]);
assert.ok(first.next_cursor);
const rest = await client.listChannelMessages(a.session, channelA.id, 2, false, first.next_cursor);
assert.deepEqual(rest.messages.map((m) => m.content.content), ["m0"]);
console.log("ok   the history pages by cursor");

await b.socket.leaveChat(channelB.id);
await waitFor(a.presences, (p) => (p.leaves ?? []).some((l) => l.user_id === b.session.user_id), "leave");
console.log("ok   a leave reaches the room");
a.socket.disconnect(false);
b.socket.disconnect(false);
