-- Tournaments: the server's data (data/tournaments.json) made into authoritative tournaments at
-- load, and the play functions. The server keeps each player's chances, the level it drew and the
-- play that is open, scores every play itself on the shipped move limits (data/level_limits.json)
-- and is the only writer of the leaderboards. Refills are paid from the server's copy of the save,
-- as a purchase is credited: the client's next push finds a newer copy and pulls it.
local nk = require("nakama")
local util = require("gm_util")
local save = require("save")
local game_data = require("game_data")
local owned = require("server_owned")

-- The game's tournaments; lucky draws keep their leaderboards in other categories.
local CATEGORY = 1
local STATE = "tournament_state"
local DEFAULT_CHANCES = 3
local REFILL_CHANCES = 2
local WIN_POINTS = 100
local POINTS_PER_MOVE_LEFT = 10
local LOSS_POINTS = 50
local DEFAULT_REFILL_COST = 100
local DEFAULT_TIERS = {
  { min_score = 0, max_score = 100, coin_cost = 350 },
  { min_score = 101, max_score = 300, coin_cost = 700 },
  { min_score = 301, max_score = 700, coin_cost = 1200 },
  { min_score = 701, max_score = -1, coin_cost = 1800 },
}
local WRITE_ATTEMPTS = 3
local NO_PLAY = "no open play of this level"

owned.add(STATE)

local function load_json(path)
  local doc = game_data.load(path)
  return doc and doc.value or nil
end

local level_limits = load_json("data/level_limits.json") or {}

local function now_seconds()
  return math.floor(nk.time() / 1000)
end

local function whole(value)
  local n = tonumber(value)
  if n == nil or n ~= math.floor(n) then
    return nil
  end
  return n
end

-- Creates a tournament from its description (data file or operator); an existing id is kept.
-- Answers the id, or nil and the reason.
local function create(def)
  if type(def) ~= "table" then
    return nil, "a tournament must be an object"
  end
  local id = def.id
  local start_time = whole(def.start_time)
  local duration = whole(def.duration)
  local end_time = whole(def.end_time)
  if type(id) ~= "string" or id == "" or #id > 128 or start_time == nil or start_time <= 0 then
    return nil, "a tournament needs an id and a start_time"
  end
  if duration == nil and end_time ~= nil then
    duration = end_time - start_time
  end
  if duration == nil or duration <= 0 then
    return nil, "a tournament needs a duration or an end_time after its start"
  end
  if def.reset_schedule ~= nil and def.reset_schedule ~= "" then
    return nil, "reset schedules are not offered"
  end
  local metadata = util.is_record(def.metadata) and def.metadata or {}
  if whole(metadata.chances) == nil or metadata.chances < 1 then
    metadata.chances = DEFAULT_CHANCES
  end
  local category = whole(def.category) or CATEGORY
  local max_size = whole(def.max_size) or 0
  local ok, err = pcall(nk.tournament_create, id, true, "desc", "set", duration, "", metadata,
    tostring(def.title or ""), tostring(def.description or ""), category, start_time, start_time + duration,
    max_size, 1000000, def.join_required ~= false, true)
  if not ok then
    return nil, tostring(err)
  end
  return id, nil
end

do
  local data = load_json("data/tournaments.json")
  if data ~= nil and type(data.tournaments) == "table" then
    for _, def in ipairs(data.tournaments) do
      local _, err = create(def)
      if err then
        nk.logger_error("tournament: data/tournaments.json: " .. err)
      end
    end
  end
end

-- The tournament as the game reads it.
local function info(t)
  return {
    id = t.id, title = t.title, description = t.description, category = t.category, size = t.size,
    max_size = t.max_size, can_enter = t.can_enter, start_active = t.start_active, end_active = t.end_active,
    duration = t.duration, join_required = t.join_required, metadata = t.metadata,
  }
end

local function running(t, now)
  return t.start_active <= now and now < t.end_active
end

-- Every tournament of the game's category listed with these times.
local function list_all(start_time, end_time)
  local all, cursor = {}, nil
  repeat
    local page
    page, cursor = nk.tournament_list(CATEGORY, CATEGORY, start_time, end_time, 100, cursor)
    for _, t in ipairs(page) do
      all[#all + 1] = t
    end
  until cursor == nil
  return all
end

-- The running tournament, else the next to start, else the last to have ended.
local function last_tournament()
  local now = now_seconds()
  local pick = nil
  for _, t in ipairs(list_all(nil, nil)) do
    if running(t, now) then
      if pick == nil or not running(pick, now) or t.start_active < pick.start_active then
        pick = t
      end
    elseif pick == nil or (not running(pick, now) and t.start_active < pick.start_active) then
      pick = t
    end
  end
  if pick ~= nil then
    return pick
  end
  for _, t in ipairs(list_all(0, now)) do
    if pick == nil or t.end_active > pick.end_active then
      pick = t
    end
  end
  return pick
end

local function find(id)
  if type(id) ~= "string" or id == "" then
    return nil
  end
  local t = nk.tournaments_get_id({ id })[1]
  if t == nil or t.category ~= CATEGORY then
    return nil
  end
  return t
end

-- The player's state object (value and version) in a tournament, new when there is none.
local function read_state(user_id, t)
  local object, err = util.read_one(STATE, t.id, user_id)
  if err then
    return nil, err
  end
  if object == nil then
    local chances = whole(t.metadata and t.metadata.chances) or DEFAULT_CHANCES
    return { value = { chances = chances, level_id = 0, open_level_id = 0, last_level_id = 0, last_status = "" },
             version = "*" }, nil
  end
  return object, nil
end

local function state_object(user_id, t, value, version)
  return { collection = STATE, key = t.id, user_id = user_id, value = value, version = version,
           permission_read = 1, permission_write = 0 }
end

local function score_of(user_id, t)
  local _, owners = nk.tournament_records_list(t.id, { user_id }, 1, nil, t.end_active)
  local record = owners and owners[1]
  return record and record.score or 0
end

-- The game-state answer's record.
local function game_state(user_id, t, value, extra)
  local record = extra or {}
  local open = running(t, now_seconds())
  record.can_play = open and value.chances > 0
  record.needs_refill = value.chances <= 0
  record.score = score_of(user_id, t)
  record.subscore = 0
  record.deducted_cost = record.deducted_cost or 0
  record.state = {
    tournament_id = t.id, last_level_id = value.last_level_id, last_status = value.last_status,
    chances_remaining = value.chances,
  }
  return record
end

local function answer(user_id, t, value, extra)
  return util.ok(game_state(user_id, t, value, extra))
end

-- Ends the open play: the result's points are added to the player's score (never below 0).
local function score_play(user_id, username, t, points)
  local score = score_of(user_id, t) + points
  if score < 0 then
    score = 0
  end
  nk.tournament_record_write(t.id, user_id, username, score, 0, nil)
end

local function loss_points(t)
  return (t.metadata and t.metadata.loss_penalty_enabled == true) and -LOSS_POINTS or 0
end

-- Runs change(value) on the player's state and writes it; retried when another call changed it
-- first. change answers an error answer to stop without writing.
local function change_state(user_id, t, where, change)
  for _ = 1, WRITE_ATTEMPTS do
    local object, err = read_state(user_id, t)
    if err then
      nk.logger_error(where .. ": " .. err)
      return nil, util.fail(util.STORAGE_FAILED)
    end
    local refusal = change(object.value)
    if refusal ~= nil then
      return nil, refusal
    end
    local ok = pcall(nk.storage_write, { state_object(user_id, t, object.value, object.version) })
    if ok then
      return object.value, nil
    end
  end
  nk.logger_error(where .. ": the state of " .. user_id .. " kept changing")
  return nil, util.fail(util.STORAGE_FAILED)
end

-- A function of a signed-in player about a running (or, with any_time, any) tournament of the game:
-- fn(context, user_id, request, tournament).
local function play_function(fn, any_time)
  return function(context, payload)
    local user_id = util.user_id(context)
    if not user_id then
      return util.fail(util.NO_USER)
    end
    local request = util.decode(payload)
    if request == nil then
      return util.fail(util.INVALID_REQUEST)
    end
    local t = find(request.tournament_id)
    if t == nil then
      return util.fail(util.INVALID_REQUEST, "unknown tournament")
    end
    if not any_time and not running(t, now_seconds()) then
      return util.fail(util.INVALID_REQUEST, "the tournament is not running")
    end
    return fn(context, user_id, request, t)
  end
end

local function get_last_tournament(context, payload)
  local t = last_tournament()
  if t == nil then
    return util.ok({})
  end
  return util.ok({ tournament = info(t) })
end

local function list_active_tournaments(context, payload)
  local request = util.decode(payload)
  if request == nil then
    return util.fail(util.INVALID_REQUEST)
  end
  local limit = whole(request.limit) or 100
  if limit < 1 or limit > 100 then
    limit = 100
  end
  local cursor = request.cursor
  if cursor == "" then
    cursor = nil
  end
  local ok, page, next_cursor = pcall(nk.tournament_list, whole(request.category_start) or CATEGORY,
    whole(request.category_end) or CATEGORY, nil, nil, limit, cursor)
  if not ok then
    return util.fail(util.INVALID_REQUEST, tostring(page))
  end
  local now = now_seconds()
  local tournaments = {}
  for _, t in ipairs(page) do
    if running(t, now) then
      tournaments[#tournaments + 1] = info(t)
    end
  end
  return util.ok({ tournaments = tournaments, cursor = next_cursor or "" })
end

-- For operators: server to server only (the HTTP key), never a player.
local function create_tournament(context, payload)
  if util.user_id(context) then
    return util.fail(util.INVALID_REQUEST, "tournaments are created by the server's operators only")
  end
  local request = util.decode(payload)
  if request == nil then
    return util.fail(util.INVALID_REQUEST)
  end
  local metadata = util.is_record(request.metadata) and request.metadata or {}
  for _, key in ipairs({ "refill_score_tiers", "game_scene_background", "game_icon", "banner" }) do
    if request[key] ~= nil and metadata[key] == nil then
      metadata[key] = request[key]
    end
  end
  request.metadata = metadata
  if request.id == nil or request.id == "" then
    request.id = nk.uuid_v4()
  end
  if request.category ~= nil and whole(request.category) ~= CATEGORY then
    return util.fail(util.INVALID_REQUEST, "game tournaments are of category " .. CATEGORY)
  end
  local id, err = create(request)
  if id == nil then
    return util.fail(util.INVALID_REQUEST, err)
  end
  nk.logger_info("tournament: created " .. id)
  return util.ok({ message = "created", tournament_id = id })
end

local function select_level(context, user_id, request, t)
  local range = t.metadata and t.metadata.level_range
  local first = util.is_record(range) and whole(range.start_level) or nil
  local last = util.is_record(range) and whole(range.end_level) or nil
  if first == nil or last == nil or first < 1 or last < first then
    return util.fail(util.NO_DATA, "the tournament has no level range")
  end
  local drawn = nil
  local value, refusal = change_state(user_id, t, "select_tournament_level", function(v)
    -- A play in progress keeps its level: drawing again is no way out of a hard one.
    if v.open_level_id > 0 then
      drawn = v.open_level_id
      return nil
    end
    local candidates = {}
    for level = first, last do
      if level_limits[tostring(level)] ~= nil then
        candidates[#candidates + 1] = level
      end
    end
    if #candidates == 0 then
      return util.fail(util.NO_DATA, "no level of the range is known")
    end
    drawn = candidates[math.random(#candidates)]
    v.level_id = drawn
  end)
  if value == nil then
    return refusal
  end
  return util.ok({ level_id = drawn })
end

local function settle(context, user_id, request, t)
  local settled = false
  local value, refusal = change_state(user_id, t, "resolve_tournament_inprogress", function(v)
    settled = v.open_level_id > 0
    if settled then
      v.last_level_id = v.open_level_id
      v.last_status = "lose"
      v.open_level_id = 0
    end
  end)
  if value == nil then
    return refusal
  end
  if settled and running(t, now_seconds()) then
    score_play(user_id, context.username, t, loss_points(t))
  end
  return answer(user_id, t, value)
end

local function prepare(context, user_id, request, t)
  local level = whole(request.level_id)
  if level == nil or level < 1 then
    return util.fail(util.INVALID_REQUEST)
  end
  local ok, err = pcall(nk.tournament_join, t.id, user_id, context.username)
  if not ok then
    return util.fail(util.INVALID_REQUEST, tostring(err))
  end
  local abandoned = false
  local out_of_chances = false
  local value, refusal = change_state(user_id, t, "prepare_tournament_play", function(v)
    if v.level_id ~= level and v.open_level_id ~= level then
      return util.fail(util.INVALID_REQUEST, "the level was not drawn for this player")
    end
    -- An open play left behind counts as lost before a new one opens.
    abandoned = v.open_level_id > 0
    if abandoned then
      v.last_level_id = v.open_level_id
      v.last_status = "lose"
      v.open_level_id = 0
    end
    out_of_chances = v.chances <= 0
    if not out_of_chances then
      v.chances = v.chances - 1
      v.open_level_id = level
      v.level_id = 0
    end
  end)
  if value == nil then
    return refusal
  end
  if abandoned then
    score_play(user_id, context.username, t, loss_points(t))
  end
  if out_of_chances then
    return answer(user_id, t, value)
  end
  local record = game_state(user_id, t, value)
  -- The play just opened: the chance is taken, the player plays it now.
  record.can_play = true
  record.needs_refill = false
  return util.ok(record)
end

local function complete(context, user_id, request, t)
  local level = whole(request.level_id)
  local moves_used = whole(request.moves_used)
  local limit = level and whole(level_limits[tostring(level)]) or nil
  if (request.result ~= "win" and request.result ~= "lose") or level == nil or limit == nil or moves_used == nil
      or moves_used < 0 or moves_used > limit then
    return util.fail(util.INVALID_REQUEST)
  end
  local value, refusal = change_state(user_id, t, "complete_tournament_play", function(v)
    if v.open_level_id ~= level then
      return util.fail(util.INVALID_REQUEST, NO_PLAY)
    end
    v.open_level_id = 0
    v.last_level_id = level
    v.last_status = request.result
  end)
  if value == nil then
    return refusal
  end
  local points = loss_points(t)
  if request.result == "win" then
    points = WIN_POINTS + POINTS_PER_MOVE_LEFT * (limit - moves_used)
  end
  score_play(user_id, context.username, t, points)
  return answer(user_id, t, value)
end

-- The first tier (in order, with a positive cost) that holds the score; else the last tier's
-- cost when positive; else the fallback.
local function tier_cost(tiers, score, fallback)
  if type(tiers) ~= "table" or #tiers == 0 then
    return fallback
  end
  for _, tier in ipairs(tiers) do
    if type(tier) == "table" then
      local cost, low, high = whole(tier.coin_cost) or 0, whole(tier.min_score) or 0, whole(tier.max_score) or 0
      if cost > 0 and low <= score and (high == -1 or high >= score) then
        return cost
      end
    end
  end
  local last = tiers[#tiers]
  local cost = type(last) == "table" and whole(last.coin_cost) or 0
  return cost > 0 and cost or fallback
end

local function refill_price(t, score)
  local metadata = t.metadata or {}
  local tiers = metadata.refill_score_tiers
  if type(tiers) ~= "table" or #tiers == 0 then
    tiers = DEFAULT_TIERS
  end
  local fallback = whole(metadata.chance_price) or 0
  if fallback <= 0 then
    fallback = DEFAULT_REFILL_COST
  end
  return tier_cost(tiers, score, fallback)
end

local function refill(context, user_id, request, t)
  local price = refill_price(t, score_of(user_id, t))
  for _ = 1, WRITE_ATTEMPTS do
    local state, serr = read_state(user_id, t)
    local saved, failed = save.read_save(user_id, "refill_tournament_chances")
    if serr then
      nk.logger_error("refill_tournament_chances: " .. serr)
      return util.fail(util.STORAGE_FAILED)
    end
    if failed then
      return failed
    end
    if state.value.chances > 0 then
      return util.fail(util.INVALID_REQUEST, "chances are left")
    end
    if not save.complete(saved) then
      return util.fail(util.NO_DATA)
    end
    local data = saved.value.data
    local coins = whole(data.coin) or 0
    if coins < price then
      return util.fail(util.INVALID_REQUEST, "not enough coins")
    end
    data.coin = coins - price
    save.stamp_credit(saved.value)
    state.value.chances = state.value.chances + REFILL_CHANCES
    local ok = pcall(nk.storage_write, {
      save.save_object(user_id, saved.value, saved.version),
      state_object(user_id, t, state.value, state.version),
    })
    if ok then
      nk.logger_info("refill_tournament_chances: " .. user_id .. " paid " .. price .. " in " .. t.id)
      return answer(user_id, t, state.value, { deducted_cost = price })
    end
    -- The save or the state changed under the write: read both again.
  end
  nk.logger_error("refill_tournament_chances: could not charge " .. user_id)
  return util.fail(util.STORAGE_FAILED)
end

nk.register_rpc(get_last_tournament, "get_last_tournament_rpc")
nk.register_rpc(list_active_tournaments, "list_active_tournaments_rpc")
nk.register_rpc(create_tournament, "create_tournament_rpc")
nk.register_rpc(play_function(select_level), "select_tournament_level_rpc")
nk.register_rpc(play_function(settle, true), "resolve_tournament_inprogress_rpc")
nk.register_rpc(play_function(prepare), "prepare_tournament_play_rpc")
nk.register_rpc(play_function(complete), "complete_tournament_play_rpc")
nk.register_rpc(play_function(refill), "refill_tournament_chances_rpc")
