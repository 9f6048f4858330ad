-- The player's look on the account: the frame id kept in the account metadata at
-- cosmetics.frameId, written only by update_account_metadata_rpc, and the avatar id kept in the
-- avatar URL, checked on every account update. A priced frame or avatar must be in the player's
-- "inventory"/"profile_collection", which only the server writes.
local nk = require("nakama")
local util = require("gm_util")
local game_data = require("game_data")
local owned = require("server_owned")

local M = {}

M.COLLECTION = "inventory"
M.KEY = "profile_collection"

owned.add(M.COLLECTION, M.KEY)

-- The avatars and frames every game copy knows, before the game data's own entries.
local function default_avatars()
  local list = {}
  for id = 0, 15 do
    local price = 12000
    if id <= 4 then
      price = 0
    elseif id <= 11 then
      price = 100
    elseif id == 12 then
      price = 50
    end
    list[#list + 1] = { id = tostring(id), coin_price = price }
  end
  return list
end

local function default_frames()
  return { { id = "0", coin_price = 0 }, { id = "1", coin_price = 200 }, { id = "2", coin_price = 200 }, { id = "3", coin_price = 200 } }
end

-- Id -> price of the defaults followed by the game data's list (a later entry of an id wins).
local function price_map(defaults, section)
  local map = {}
  local function take(list)
    if type(list) ~= "table" then
      return
    end
    for _, entry in ipairs(list) do
      if type(entry) == "table" and type(entry.id) == "string" and entry.id ~= "" then
        map[entry.id] = tonumber(entry.coin_price) or 0
      end
    end
  end
  take(defaults)
  local data = game_data.game_data and game_data.game_data() or nil
  local assets = type(data) == "table" and data.GameAssets or nil
  if type(assets) == "table" then
    take(assets[section])
  end
  return map
end

function M.avatar_prices()
  return price_map(default_avatars(), "Avatars")
end

function M.frame_prices()
  return price_map(default_frames(), "Frames")
end

-- True when the user owns the item of that kind ("avatars" or "frames"); nil and a reason when
-- the collection could not be read.
function M.owns(user_id, kind, id)
  local object, err = util.read_one(M.COLLECTION, M.KEY, user_id)
  if err ~= nil then
    return nil, err
  end
  local value = object and object.value or nil
  local items = type(value) == "table" and value[kind] or nil
  return type(items) == "table" and items[id] == true, nil
end

-- Whether the user may wear the item: listed, and free or owned.
local function may_use(user_id, prices, kind, id)
  local price = prices[id]
  if price == nil then
    return false, "unknown " .. kind .. " id"
  end
  if price <= 0 then
    return true, nil
  end
  local has, err = M.owns(user_id, kind, id)
  if has == nil then
    return nil, err
  end
  if not has then
    return false, "not owned"
  end
  return true, nil
end

local function update_account_metadata(context, payload)
  local user_id = util.user_id(context)
  if user_id == nil then
    return util.fail(util.NO_USER)
  end
  local request = util.decode(payload)
  local cosmetics = request and request.cosmetics or nil
  local frame_id = type(cosmetics) == "table" and cosmetics.frameId or nil
  if type(frame_id) ~= "string" or frame_id == "" then
    return util.fail(util.INVALID_REQUEST)
  end
  local allowed, reason = may_use(user_id, M.frame_prices(), "frames", frame_id)
  if allowed == nil then
    nk.logger_error("update_account_metadata_rpc: " .. tostring(reason))
    return util.fail(util.STORAGE_FAILED)
  end
  if not allowed then
    return util.fail(util.INVALID_REQUEST, "Frame " .. frame_id .. ": " .. reason)
  end
  local ok, account = pcall(nk.account_get_id, user_id)
  if not ok then
    nk.logger_error("update_account_metadata_rpc: " .. tostring(account))
    return util.fail(util.NO_USER)
  end
  local metadata = account.user and account.user.metadata or nil
  if type(metadata) ~= "table" then
    metadata = {}
  end
  if type(metadata.cosmetics) ~= "table" then
    metadata.cosmetics = {}
  end
  metadata.cosmetics.frameId = frame_id
  local written, err = pcall(nk.account_update_id, user_id, metadata, nil, nil, nil, nil, nil, nil)
  if not written then
    nk.logger_error("update_account_metadata_rpc: " .. tostring(err))
    return util.fail(util.STORAGE_FAILED)
  end
  return util.ok({ message = "" })
end

nk.register_rpc(update_account_metadata, "update_account_metadata_rpc")

-- The account update carries the avatar id in its avatar URL: a priced one must be owned.
nk.register_req_before(function(context, request)
  local avatar = request and request.avatar_url or nil
  if type(avatar) ~= "string" or avatar == "" then
    return request
  end
  local allowed, reason = may_use(context.user_id, M.avatar_prices(), "avatars", avatar)
  if allowed == nil then
    nk.logger_error("UpdateAccount: " .. tostring(reason))
    error({ "Avatar check failed.", 13 })
  end
  if not allowed then
    error({ "Avatar " .. avatar .. ": " .. reason, 7 })
  end
  return request
end, "UpdateAccount")

return M
