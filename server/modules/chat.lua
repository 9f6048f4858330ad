-- Chat: every message sent on a channel carries its sender's own display name, avatar and frame
-- from the account, whatever the client wrote; a text longer than the game allows is refused.
local nk = require("nakama")

local M = {}

M.MAX_TEXT_CHARACTERS = 250

-- Characters, not bytes: Persian letters take two bytes each.
local function utf8_length(text)
  local _, count = string.gsub(text, "[^\128-\191]", "")
  return count
end

local function frame_of(metadata)
  if type(metadata) ~= "table" or type(metadata.cosmetics) ~= "table" then
    return "0"
  end
  local frame = metadata.cosmetics.frameId
  if frame == nil or frame == "" then
    return "0"
  end
  return tostring(frame)
end

-- The sending envelope with the sender stamped into its chat document; content that is no such
-- document goes on as it is.
function M.stamp_sender(context, envelope)
  local send = envelope.channel_message_send
  if type(send) ~= "table" or type(send.content) ~= "string" then
    return envelope
  end
  local ok, doc = pcall(nk.json_decode, send.content)
  if not ok or type(doc) ~= "table" or type(doc.content) ~= "string" then
    return envelope
  end
  if utf8_length(doc.content) > M.MAX_TEXT_CHARACTERS then
    error({ "message is too long", 3 })
  end
  local account = nk.account_get_id(context.user_id)
  local user = account.user or {}
  doc.displayName = user.display_name or ""
  if user.avatar_url ~= nil and user.avatar_url ~= "" then
    doc.avatarId = user.avatar_url
  else
    doc.avatarId = "0"
  end
  doc.frameId = frame_of(user.metadata)
  send.content = nk.json_encode(doc)
  return envelope
end

nk.register_rt_before(M.stamp_sender, "ChannelMessageSend")

return M
