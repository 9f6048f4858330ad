-- The storage the server functions own: clients may read these objects but never write them,
-- not even to make one before the functions do. A module owning more storage names it with
-- require("server_owned").add(collection, key), or add(collection) for a whole collection.
local nk = require("nakama")

local M = {}

local owned = {}

function M.add(collection, key)
  if key == nil then
    owned[collection] = true
  elseif owned[collection] ~= true then
    owned[collection] = owned[collection] or {}
    owned[collection][key] = true
  end
end

function M.owns(collection, key)
  local entry = owned[collection]
  return entry == true or (type(entry) == "table" and entry[key] == true)
end

-- The save and the purchases the server credited (save.lua).
M.add("user_data", "save")
M.add("user_data", "pending_purchases")

-- Refused as a write over an object the client may not write is refused.
nk.register_req_before(function(context, request)
  for _, object in ipairs(request.objects or {}) do
    if type(object) == "table" and M.owns(object.collection, object.key) then
      error({ "Storage write rejected.", 3 })
    end
  end
  return request
end, "WriteStorageObjects")

return M
