-- The player's save on the server: status, fetch, full and field-wise updates, and the purchases
-- the server has credited and waits to see acknowledged. purchase.lua credits through the helpers
-- this module returns.
local nk = require("nakama")
local util = require("gm_util")

local COLLECTION = "user_data"
local SAVE_KEY = "save"
local PENDING_KEY = "pending_purchases"
local MAX_DELTA_FIELDS = 200

-- Server timestamps in milliseconds, strictly increasing per save so two pushes never share one.
local function next_time(previous)
  local now = nk.time()
  if previous ~= nil and now <= previous then
    return previous + 1
  end
  return now
end

-- A change the server made to the save: pushes made before it are now older than the server's
-- copy, so the game's next push pulls it.
local function stamp_credit(value)
  value.lastUpdateTime = next_time(value.lastUpdateTime)
  value.creditTime = value.lastUpdateTime
end

local function complete(save)
  return save ~= nil and type(save.value) == "table" and type(save.value.data) == "table"
    and type(save.value.lastUpdateTime) == "number"
end

local function pending_ids(user_id)
  local object, err = util.read_one(COLLECTION, PENDING_KEY, user_id)
  if err then
    return nil, nil, err
  end
  local ids = {}
  if object ~= nil and type(object.value.ids) == "table" then
    for _, id in ipairs(object.value.ids) do
      if type(id) == "string" and id ~= "" then
        ids[#ids + 1] = id
      end
    end
  end
  return ids, object, nil
end

local function refuse_for_pending(ids)
  local message = "pending_purchases:" .. table.concat(ids, ",")
  return util.fail(util.PENDING_PURCHASES, message, { message = message, pending_purchases = ids })
end

-- Clients may read their save and pending purchases but only the server functions write them
-- (write permission 0).
local function save_object(user_id, value, version)
  return {
    collection = COLLECTION, key = SAVE_KEY, user_id = user_id, value = value,
    version = version, permission_read = 1, permission_write = 0,
  }
end

local function pending_object(user_id, ids, version)
  return {
    collection = COLLECTION, key = PENDING_KEY, user_id = user_id, value = { ids = ids },
    version = version, permission_read = 1, permission_write = 0,
  }
end

local function write_save(user_id, value, version)
  return pcall(nk.storage_write, { save_object(user_id, value, version) })
end

-- A function of the signed-in player: fn(user_id, payload).
local function for_player(fn)
  return function(context, payload)
    local user_id = util.user_id(context)
    if not user_id then
      return util.fail(util.NO_USER)
    end
    return fn(user_id, payload)
  end
end

-- The save object (or nil), or an error answer when storage fails.
local function read_save(user_id, where)
  local save, err = util.read_one(COLLECTION, SAVE_KEY, user_id)
  if err then
    nk.logger_error(where .. ": " .. err)
    return nil, util.fail(util.STORAGE_FAILED)
  end
  return save, nil
end

-- As read_save, for a change: purchases waiting for acknowledgement hold every change back.
local function save_for_change(user_id, where)
  local ids, _, perr = pending_ids(user_id)
  if perr then
    nk.logger_error(where .. ": " .. perr)
    return nil, util.fail(util.STORAGE_FAILED)
  end
  if #ids > 0 then
    return nil, refuse_for_pending(ids)
  end
  return read_save(user_id, where)
end

local function check_user_data_status(user_id, payload)
  local save, failed = read_save(user_id, "check_user_data_status")
  if failed then
    return failed
  end
  if save == nil then
    return util.ok({ hasData = false, lastUpdateTime = 0 })
  end
  if not complete(save) then
    return util.fail(util.NO_DATA)
  end
  return util.ok({ hasData = true, lastUpdateTime = save.value.lastUpdateTime })
end

local function fetch_user_data(user_id, payload)
  local save, failed = read_save(user_id, "fetch_user_data")
  if failed then
    return failed
  end
  if not complete(save) then
    return util.fail(util.NO_DATA)
  end
  return util.ok({ data = save.value.data, lastUpdateTime = save.value.lastUpdateTime })
end

local function update_user_data(user_id, payload)
  local request = util.decode(payload)
  if request == nil or not util.is_record(request.data) then
    return util.fail(util.INVALID_REQUEST)
  end
  local save, failed = save_for_change(user_id, "update_user_data")
  if failed then
    return failed
  end
  local previous = complete(save) and save.value or nil
  local credit_time = previous and tonumber(previous.creditTime) or 0
  local last_sync = tonumber(request.lastSyncTime) or 0
  -- The server changed coins or goods after the client last synced: the client pulls first. A
  -- client that never synced (lastSyncTime 0 or -1) meets no credit unless one was made.
  if previous ~= nil and credit_time > 0 and credit_time > last_sync then
    return util.ok({
      message = "server data is newer",
      updateTime = previous.lastUpdateTime,
      serverDataNewer = true,
      serverCoin = tonumber(previous.data.coin) or 0,
    })
  end
  local update_time = next_time(previous and previous.lastUpdateTime or nil)
  local value = { data = request.data, lastUpdateTime = update_time, creditTime = credit_time, clientTime = update_time }
  local ok, werr = write_save(user_id, value, save and save.version or "*")
  if not ok then
    nk.logger_error("update_user_data: " .. tostring(werr))
    return util.fail(util.STORAGE_FAILED)
  end
  return util.ok({
    message = "saved",
    updateTime = update_time,
    serverDataNewer = false,
    serverCoin = tonumber(request.data.coin) or 0,
  })
end

local function same(a, b)
  return nk.json_encode({ v = a }) == nk.json_encode({ v = b })
end

local function update_user_data_delta(user_id, payload)
  local request = util.decode(payload)
  if request == nil or not util.is_record(request.delta) or not util.is_record(request.delta.changes) then
    return util.fail(util.INVALID_REQUEST)
  end
  local count = 0
  for key, _ in pairs(request.delta.changes) do
    count = count + 1
    if type(key) ~= "string" or #key > 64 or not string.find(key, "^[%a_][%w_]*$") or count > MAX_DELTA_FIELDS then
      return util.fail(util.INVALID_REQUEST)
    end
  end
  local save, failed = save_for_change(user_id, "update_user_data_delta")
  if failed then
    return failed
  end
  -- A delta needs a full copy to land on; the client then sends the full record.
  if not complete(save) then
    return util.fail(util.NO_DATA)
  end
  local value = save.value
  -- The server credited goods since the client last wrote: a delta would overwrite them, so the
  -- client is sent to its full push, which is answered "server data is newer".
  if (tonumber(value.creditTime) or 0) > (tonumber(value.clientTime) or 0) then
    return nk.json_encode({ success = false, message = "server data is newer" })
  end
  local changed = 0
  for key, new_value in pairs(request.delta.changes) do
    if not same(value.data[key], new_value) then
      value.data[key] = new_value
      changed = changed + 1
    end
  end
  value.lastUpdateTime = next_time(value.lastUpdateTime)
  value.clientTime = value.lastUpdateTime
  local ok, werr = write_save(user_id, value, save.version)
  if not ok then
    nk.logger_error("update_user_data_delta: " .. tostring(werr))
    return util.fail(util.STORAGE_FAILED)
  end
  return util.ok({ message = "saved", updateTime = value.lastUpdateTime, changedFieldsCount = changed })
end

local function acknowledge_purchases(user_id, payload)
  local request = util.decode(payload)
  if request == nil or (request.transaction_ids ~= nil and type(request.transaction_ids) ~= "table") then
    return util.fail(util.INVALID_REQUEST)
  end
  local acknowledged = {}
  for _, id in ipairs(request.transaction_ids or {}) do
    if type(id) == "string" then
      acknowledged[id] = true
    end
  end
  local ids, object, perr = pending_ids(user_id)
  if perr then
    nk.logger_error("acknowledge_purchases: " .. perr)
    return util.fail(util.STORAGE_FAILED)
  end
  local left, count = {}, 0
  for _, id in ipairs(ids) do
    if acknowledged[id] then
      count = count + 1
    else
      left[#left + 1] = id
    end
  end
  if count > 0 then
    local ok, werr = pcall(nk.storage_write, { pending_object(user_id, left, object.version) })
    if not ok then
      nk.logger_error("acknowledge_purchases: " .. tostring(werr))
      return util.fail(util.STORAGE_FAILED)
    end
  end
  return util.ok({ message = "acknowledged", acknowledgedCount = count })
end

nk.register_rpc(for_player(check_user_data_status), "check_user_data_status_rpc")
nk.register_rpc(for_player(fetch_user_data), "fetch_user_data_rpc")
nk.register_rpc(for_player(update_user_data), "update_user_data_rpc")
nk.register_rpc(for_player(update_user_data_delta), "update_user_data_delta_rpc")
nk.register_rpc(for_player(acknowledge_purchases), "acknowledge_purchases_rpc")

return {
  COLLECTION = COLLECTION,
  complete = complete,
  next_time = next_time,
  pending_ids = pending_ids,
  read_save = read_save,
  save_object = save_object,
  pending_object = pending_object,
  stamp_credit = stamp_credit,
}
