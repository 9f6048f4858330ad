-- Server functions whose features come later: well-formed answers with nothing in them. Lookups
-- succeed and find nothing; actions report success = false, so no client acts on them.
local nk = require("nakama")
local util = require("gm_util")

local NOT_AVAILABLE = "not available on this server yet"

local lookups = {
  get_my_tournament_achievements_rpc = {},
  mark_tournament_achievement_seen_rpc = {},
  get_last_active_lucky_draw_rpc = { active = false, finished = false, leaderboard_id = "" },
  refresh_chat_status_rpc = {},
  get_dynamic_assets_rpc = {},
}

local actions = {
  send_chatbot_message_rpc = {},
  migrate_chat_bot_rpc = { message = NOT_AVAILABLE },
  purchase_asset_rpc = { message = NOT_AVAILABLE },
  verify_qemra_messenger_sso_rpc = { message = NOT_AVAILABLE, recovered = false },
  unlink_qemra_messenger_rpc = { message = NOT_AVAILABLE },
}

local function copy(t)
  local out = {}
  for k, v in pairs(t) do
    out[k] = v
  end
  return out
end

for id, record in pairs(lookups) do
  nk.register_rpc(function(context, payload)
    return util.ok(copy(record))
  end, id)
end

for id, record in pairs(actions) do
  nk.register_rpc(function(context, payload)
    local answer = copy(record)
    answer.success = false
    return nk.json_encode(answer)
  end, id)
end
