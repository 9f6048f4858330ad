-- A player reports another player, with the chat message that offended. The reporter is the
-- session's user; the reported user must exist and be someone else; one report per reporter and
-- reported user. Reports are kept under the system user where no client can read or write them.
local nk = require("nakama")
local util = require("gm_util")

local SYSTEM_USER = "00000000-0000-0000-0000-000000000000"
local COLLECTION = "user_reports"
-- Longest message text kept.
local MAX_MESSAGE_BYTES = 2000

local UNKNOWN_USER = "کاربر مورد نظر پیدا نشد."
local SELF_REPORT = "نمی‌توانید خودتان را گزارش کنید."

local function text(value)
  if type(value) == "string" then
    return value
  end
  return ""
end

local function report_user(context, payload)
  local reporter = util.user_id(context)
  if reporter == nil then
    return util.fail(util.NO_USER)
  end
  local request = util.decode(payload)
  if request == nil then
    return util.fail(util.INVALID_REQUEST)
  end
  local reported = text(request.reported_user_id)
  if reported == "" then
    return util.fail(util.INVALID_REQUEST, UNKNOWN_USER)
  end
  if reported == reporter then
    return util.fail(util.INVALID_REQUEST, SELF_REPORT)
  end
  local ok, users = pcall(nk.users_get_id, { reported })
  if not ok or type(users) ~= "table" or users[1] == nil then
    return util.fail(util.INVALID_REQUEST, UNKNOWN_USER)
  end
  local key = reporter .. ":" .. reported
  local existing, err = util.read_one(COLLECTION, key, SYSTEM_USER)
  if err ~= nil then
    nk.logger_error("report_user_rpc: " .. err)
    return util.fail(util.STORAGE_FAILED)
  end
  if existing ~= nil then
    return nk.json_encode({ success = false, already_reported = true })
  end
  local message = text(request.message_content)
  if #message > MAX_MESSAGE_BYTES then
    -- Cut before a whole character, never inside one.
    local cut = MAX_MESSAGE_BYTES
    while cut > 0 do
      local b = string.byte(message, cut + 1)
      if b == nil or b < 128 or b >= 192 then
        break
      end
      cut = cut - 1
    end
    message = string.sub(message, 1, cut)
  end
  local report = {
    reporter_id = reporter,
    reporter_name = text(context.username),
    reported_user_id = reported,
    -- The server's own name for the user; the reporter's copy only as what they saw.
    reported_user_name = text(users[1].username),
    reported_name_seen = text(request.reported_user_name),
    message_content = message,
    time = nk.time(),
  }
  -- "*": only when none is kept, so two reports at once store one.
  local written, werr = pcall(nk.storage_write, {
    { collection = COLLECTION, key = key, user_id = SYSTEM_USER, value = report, version = "*",
      permission_read = 0, permission_write = 0 },
  })
  if not written then
    local again = util.read_one(COLLECTION, key, SYSTEM_USER)
    if again ~= nil then
      return nk.json_encode({ success = false, already_reported = true })
    end
    nk.logger_error("report_user_rpc: " .. tostring(werr))
    return util.fail(util.STORAGE_FAILED)
  end
  return nk.json_encode({ success = true, already_reported = false })
end

nk.register_rpc(report_user, "report_user_rpc")
