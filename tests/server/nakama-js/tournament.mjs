// The official JavaScript client (which reads scores and ranks as numbers) against gildmere-server's tournaments: listing, joining, records
// by cursor and by an ended period, client writes refused, and the play functions' rules (a
// completion needs the open play of its level, once, within the level's moves; a refill is paid
// from the server's save or refused with nothing taken; only operators create tournaments).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { finish, step } from "./steps.mjs";

const require = createRequire(import.meta.url);
globalThis.WebSocket ??= require("ws");
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey, httpKey, limitsFile] = process.argv.slice(2);
const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);
const limits = JSON.parse(readFileSync(limitsFile, "utf8"));
const stamp = Date.now();
const now = Math.floor(Date.now() / 1000);
const CUP = `cup-${stamp}`;
const SHORT = `short-${stamp}`;


async function errorOf(promise) {
  try {
    await promise;
  } catch (e) {
    return e;
  }
  throw new Error("the call was not refused");
}

async function create(def) {
  const answer = (await client.rpcHttpKey(httpKey, "create_tournament_rpc", def)).payload;
  assert.equal(answer.success, true, JSON.stringify(answer));
  return answer.tournament_id;
}

async function player(name, coin) {
  const session = await client.authenticateDevice(`tournament-${name}-${stamp}`, true, `${name}${stamp}`);
  const push = await client.rpc(session, "update_user_data_rpc", {
    data: { level: 20, coin }, reason: "Initial data push for new user", lastSyncTime: -1,
  });
  assert.equal(push.payload.success, true);
  return { session, updateTime: push.payload.updateTime };
}

const call = async (session, id, request) => (await client.rpc(session, id, request)).payload;
const coins = async (session) => (await call(session, "fetch_user_data_rpc", {})).data.coin;
const myRecord = async (session, id) =>
  (await client.listTournamentRecords(session, id, [session.user_id], 1)).owner_records?.[0];

await create({
  id: CUP, title: "Spring cup", start_time: now - 60, duration: 3600,
  metadata: { level_range: { start_level: 1, end_level: 1 }, loss_penalty_enabled: true, chances: 3 },
});
await create({ id: SHORT, title: "Short cup", start_time: now - 1, duration: 3 });
const roya = await player("roya", 100);
const sina = await player("sina", 100);

await step("the game's tournaments are listed by page, with their times", async () => {
  const first = await client.listTournaments(roya.session, 1, 1, undefined, undefined, 1);
  assert.equal(first.tournaments.length, 1);
  assert.ok(first.cursor);
  const second = await client.listTournaments(roya.session, 1, 1, undefined, undefined, 1, first.cursor);
  const ids = [first.tournaments[0].id, second.tournaments[0].id];
  assert.ok(ids.includes(CUP) && ids.includes(SHORT), JSON.stringify(ids));
  const cup = [first.tournaments[0], second.tournaments[0]].find((t) => t.id === CUP);
  assert.equal(cup.end_active, now - 60 + 3600);
  assert.equal(cup.can_enter, true);
  assert.equal(cup.authoritative, true);
  const none = await client.listTournaments(roya.session, 5, 6, undefined, undefined, 10);
  assert.deepEqual(none.tournaments ?? [], []);
});

await step("the last tournament is the running one", async () => {
  const last = await call(roya.session, "get_last_tournament_rpc", {});
  assert.equal(last.success, true);
  assert.ok([CUP, SHORT].includes(last.tournament.id));
  assert.ok(last.tournament.start_active <= now && now < last.tournament.end_active);
});

await step("a player may not create a tournament", async () => {
  const answer = await call(roya.session, "create_tournament_rpc", { id: `mine-${stamp}`, start_time: now, duration: 60 });
  assert.equal(answer.success, false);
  const unknown = await errorOf(client.listTournamentRecords(roya.session, `mine-${stamp}`, undefined, 10));
  assert.equal(unknown.status, 404);
});

await step("joining gives an empty record; a client's own score is refused", async () => {
  await client.joinTournament(roya.session, CUP);
  await client.joinTournament(roya.session, CUP);
  const mine = await myRecord(roya.session, CUP);
  assert.equal(mine.score, 0);
  const refused = await errorOf(client.writeTournamentRecord(roya.session, CUP, { score: 999 }));
  assert.equal(refused.status, 403);
  assert.equal((await myRecord(roya.session, CUP)).score, 0);
});

await step("a completion needs the open play of its level, within its moves, once", async () => {
  const limit = limits["1"];
  const done = (request) => call(roya.session, "complete_tournament_play_rpc",
    { tournament_id: CUP, result: "win", move_limit: limit, hard: 0, level_id: 1, moves_used: 5, ...request });
  assert.equal((await done({})).success, false, "no play was prepared");
  const drawn = await call(roya.session, "select_tournament_level_rpc", { tournament_id: CUP });
  assert.equal(drawn.level_id, 1);
  const wrongLevel = await call(roya.session, "prepare_tournament_play_rpc", { tournament_id: CUP, level_id: 2 });
  assert.equal(wrongLevel.success, false, "a level the server did not draw");
  const prepared = await call(roya.session, "prepare_tournament_play_rpc", { tournament_id: CUP, level_id: 1 });
  assert.equal(prepared.can_play, true);
  assert.equal(prepared.state.chances_remaining, 2);
  assert.equal((await done({ level_id: 2 })).success, false, "another level");
  assert.equal((await done({ moves_used: limit + 1, move_limit: 999 })).success, false, "over the level's moves");
  assert.equal((await done({ moves_used: -1 })).success, false);
  assert.equal((await myRecord(roya.session, CUP)).score, 0, "no refused completion scored");
  const won = await done({});
  assert.equal(won.success, true);
  assert.equal(won.score, 100 + 10 * (limit - 5));
  assert.equal((await done({})).success, false, "the play was already completed");
  assert.equal((await myRecord(roya.session, CUP)).score, 100 + 10 * (limit - 5));
});

await step("a loss costs 50, never below 0; a play left open is settled as a loss", async () => {
  const before = Number((await myRecord(roya.session, CUP)).score);
  await call(roya.session, "select_tournament_level_rpc", { tournament_id: CUP });
  await call(roya.session, "prepare_tournament_play_rpc", { tournament_id: CUP, level_id: 1 });
  const settled = await call(roya.session, "resolve_tournament_inprogress_rpc", { tournament_id: CUP });
  assert.equal(settled.score, before - 50);
  assert.equal(settled.state.chances_remaining, 1);
  assert.equal(settled.can_play, true);

  await call(sina.session, "select_tournament_level_rpc", { tournament_id: CUP });
  await call(sina.session, "prepare_tournament_play_rpc", { tournament_id: CUP, level_id: 1 });
  const lost = await call(sina.session, "complete_tournament_play_rpc",
    { tournament_id: CUP, result: "lose", move_limit: limits["1"], moves_used: 3, hard: 0, level_id: 1 });
  assert.equal(lost.success, true);
  assert.equal(lost.score, 0);
});

await step("records come by cursor, ranked", async () => {
  const first = await client.listTournamentRecords(sina.session, CUP, undefined, 1);
  assert.equal(first.records.length, 1);
  assert.equal(first.records[0].owner_id, roya.session.user_id);
  assert.equal(first.records[0].rank, 1);
  assert.ok(first.next_cursor);
  const second = await client.listTournamentRecords(sina.session, CUP, undefined, 1, first.next_cursor);
  assert.equal(second.records[0].owner_id, sina.session.user_id);
  assert.equal(second.records[0].rank, 2);
  assert.ok(!second.next_cursor);
  const around = await client.listTournamentRecordsAroundOwner(roya.session, CUP, sina.session.user_id, 1);
  assert.deepEqual(around.records.map((r) => r.owner_id), [sina.session.user_id]);
});

await step("a refill with too few coins is refused and takes nothing; with enough it is paid", async () => {
  await call(roya.session, "select_tournament_level_rpc", { tournament_id: CUP });
  await call(roya.session, "prepare_tournament_play_rpc", { tournament_id: CUP, level_id: 1 });
  const out = await call(roya.session, "resolve_tournament_inprogress_rpc", { tournament_id: CUP });
  assert.equal(out.needs_refill, true);
  assert.equal(out.can_play, false);
  const refused = await call(roya.session, "refill_tournament_chances_rpc", { tournament_id: CUP });
  assert.equal(refused.success, false);
  assert.equal(await coins(roya.session), 100);
  const score = out.score;
  const price = score <= 100 ? 350 : score <= 300 ? 700 : score <= 700 ? 1200 : 1800;
  const push = await client.rpc(roya.session, "update_user_data_rpc",
    { data: { level: 20, coin: 5000 }, reason: "coins", lastSyncTime: roya.updateTime });
  assert.equal(push.payload.success, true, JSON.stringify(push.payload));
  const paid = await call(roya.session, "refill_tournament_chances_rpc", { tournament_id: CUP });
  assert.equal(paid.success, true, JSON.stringify(paid));
  assert.equal(paid.deducted_cost, price);
  assert.equal(paid.state.chances_remaining, 2);
  assert.equal(await coins(roya.session), 5000 - price);
  const again = await call(roya.session, "refill_tournament_chances_rpc", { tournament_id: CUP });
  assert.equal(again.success, false, "chances are left");
  assert.equal(await coins(roya.session), 5000 - price);
});

await step("an ended period's records are read by its expiry", async () => {
  await client.joinTournament(sina.session, SHORT);
  const [short] = (await client.listTournaments(sina.session, 1, 1, undefined, undefined, 10)).tournaments
    .filter((t) => t.id === SHORT);
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, short.end_active * 1000 - Date.now()) + 300));
  const ended = await errorOf(client.listTournamentRecords(sina.session, SHORT, [sina.session.user_id], 1));
  assert.equal(ended.status, 400);
  assert.match((await ended.json()).message, /ended/);
  const kept = await client.listTournamentRecords(sina.session, SHORT, undefined, 10, undefined, short.end_active);
  assert.deepEqual(kept.records.map((r) => r.owner_id), [sina.session.user_id]);
  const late = await errorOf(client.joinTournament(roya.session, SHORT));
  assert.equal(late.status, 400);
});

finish("tournament");
