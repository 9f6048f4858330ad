-- Shared helpers of the game's server functions: payload decoding and the answer records
-- ({ success, ..., error = { code, message } }) the game reads.
local nk = require("nakama")

local M = {}

M.INVALID_REQUEST = 1
M.STORAGE_FAILED = 2
M.NO_USER = 3
M.NO_DATA = 4
M.PENDING_PURCHASES = 10
M.INTERNAL = 500

M.TEXTS = {
  [1] = "Invalid request format or parameters",
  [2] = "Server error (storage/wallet operation failed)",
  [3] = "User ID not found (authentication issue)",
  [4] = "No data or incomplete data",
  [500] = "Internal server error",
}

-- The request object, or nil when the payload is not a JSON object. An empty payload is {}.
function M.decode(payload)
  if payload == nil or payload == "" then
    return {}
  end
  local ok, value = pcall(nk.json_decode, payload)
  if not ok or type(value) ~= "table" then
    return nil
  end
  return value
end

function M.ok(record)
  record = record or {}
  record.success = true
  return nk.json_encode(record)
end

function M.fail(code, message, record)
  record = record or {}
  record.success = false
  record.error = { code = code, message = message or M.TEXTS[code] or "" }
  return nk.json_encode(record)
end

-- A decoded JSON object (a record); a non-empty list is not one.
function M.is_record(value)
  return type(value) == "table" and value[1] == nil
end

-- The signed-in caller's id, or nil for a call without a user (server to server).
function M.user_id(context)
  if context == nil or context.user_id == nil or context.user_id == "" then
    return nil
  end
  return context.user_id
end

-- Reads one object of the user; returns the object (or nil) and an error text on failure.
function M.read_one(collection, key, user_id)
  local ok, objects = pcall(nk.storage_read, { { collection = collection, key = key, user_id = user_id } })
  if not ok then
    return nil, tostring(objects)
  end
  return objects[1], nil
end

return M
