-- The AI companion: its status, its replies and the hand-over of an old companion account.
-- Replies come from a rule-based companion in Persian (data/chatbot.json), or, when the runtime
-- settings name an OpenAI-compatible chat-completions endpoint, from that endpoint, falling back
-- to the rules when it fails. The last exchanges are kept per player where no client reaches.
local nk = require("nakama")
local util = require("gm_util")
local game_data = require("game_data")

local MAX_MESSAGE_BYTES = 1000
local KEPT_EXCHANGES = 20
local DEFAULT_TIMEOUT_MS = 10000
local COLLECTION = "chatbot"
local HISTORY_KEY = "history"
-- System-owned records naming the account each old companion account moved to.
local MIGRATION_COLLECTION = "chatbot_migration"

local function load_json(path)
  local ok, text = pcall(nk.file_read, path)
  if not ok then
    nk.logger_error("chatbot: cannot read " .. path .. ": " .. tostring(text))
    return nil
  end
  local decoded, value = pcall(nk.json_decode, text)
  if not decoded or type(value) ~= "table" then
    nk.logger_error("chatbot: " .. path .. " is not a JSON object")
    return nil
  end
  return value
end

local rules = load_json("data/chatbot.json") or {}
local legacy = load_json("data/chatbot_legacy.json") or {}

local legacy_by_id = {}
for _, entry in ipairs(legacy.accounts or {}) do
  if type(entry) == "table" and entry.user_id ~= nil then
    legacy_by_id[tostring(entry.user_id)] = entry
  end
end

local function section()
  local doc = game_data.game_data()
  if type(doc) ~= "table" then
    return nil
  end
  return doc.ChatBot or doc.chatbot
end

local function is_active()
  local s = section()
  return type(s) == "table" and s.is_active == true
end

local function trim(s)
  return (string.gsub(s, "^%s*(.-)%s*$", "%1"))
end

-- The player's kept record: { exchanges = { {message, reply_message, reply_mode}, ... },
-- turns = { mood = replies given } }.
local function read_record(user_id)
  local object, err = util.read_one(COLLECTION, HISTORY_KEY, user_id)
  if err ~= nil then
    return nil, err
  end
  local value = object and object.value or {}
  if type(value.exchanges) ~= "table" then
    value.exchanges = {}
  end
  if type(value.turns) ~= "table" then
    value.turns = {}
  end
  return value, nil
end

local function record_write(user_id, record)
  return { collection = COLLECTION, key = HISTORY_KEY, user_id = user_id, value = record,
           permission_read = 0, permission_write = 0 }
end

local function keep_last(exchanges)
  local out = {}
  local first = math.max(1, #exchanges - KEPT_EXCHANGES + 1)
  for i = first, #exchanges do
    out[#out + 1] = exchanges[i]
  end
  return out
end

-- The first mood, in the data's order, with a keyword inside the text; "common" without one.
local function mood_of(text)
  local lowered = string.lower(text)
  for _, group in ipairs(rules.keywords or {}) do
    for _, word in ipairs(group.words or {}) do
      if word ~= "" and string.find(lowered, string.lower(word), 1, true) then
        return group.mood
      end
    end
  end
  return "common"
end

local PERSIAN_DIGITS = { "۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹" }

local function to_persian_digits(n)
  return (string.gsub(tostring(n), "%d", function(d) return PERSIAN_DIGITS[tonumber(d) + 1] end))
end

local function to_ascii_digits(text)
  for i, d in ipairs(PERSIAN_DIGITS) do
    text = string.gsub(text, d, tostring(i - 1))
  end
  return text
end

-- The sonnet number of a fortune prompt, or nil when the text asks for none.
local function fortune_number(text)
  local fortune = rules.fortune
  if type(fortune) ~= "table" then
    return nil
  end
  local asked = false
  for _, word in ipairs(fortune.keywords or {}) do
    if string.find(text, word, 1, true) then
      asked = true
    end
  end
  if not asked then
    return nil
  end
  local digits = string.match(to_ascii_digits(text), "(%d+)")
  return digits and tonumber(digits) or nil
end

-- The next template of the list, in turn.
local function take_turn(record, key, templates)
  local given = tonumber(record.turns[key]) or 0
  record.turns[key] = given + 1
  return templates[(given % #templates) + 1]
end

local function rule_reply(record, message)
  local number = fortune_number(message)
  local fortune = rules.fortune
  if number ~= nil and type(fortune.templates) == "table" and #fortune.templates > 0 then
    local template = take_turn(record, "fortune", fortune.templates)
    local text = string.gsub(template, "{n}", to_persian_digits(number))
    return text, fortune.mood or "thinking"
  end
  local mood = mood_of(message)
  local templates = (rules.templates or {})[mood]
  if type(templates) ~= "table" or #templates == 0 then
    mood = "common"
    templates = (rules.templates or {}).common
  end
  if type(templates) ~= "table" or #templates == 0 then
    return "...", mood
  end
  return take_turn(record, mood, templates), mood
end

local SYSTEM_PROMPT = "تو همراه مهربان بازی گیلدمیر هستی و فقط به فارسی، کوتاه و دوستانه جواب می‌دهی. "
  .. "پاسخ را فقط به صورت یک شیء JSON با دو کلید بنویس: reply_message (متن پاسخ) و reply_mode "
  .. "(حال تو، یکی از common، glad، laugh، surprised، worried، thinking)."

-- The reply of the configured endpoint; nil and a reason when it gave none.
local function endpoint_reply(env, record, message)
  local messages = { { role = "system", content = SYSTEM_PROMPT } }
  for _, exchange in ipairs(record.exchanges) do
    messages[#messages + 1] = { role = "user", content = exchange.message }
    messages[#messages + 1] = { role = "assistant", content = exchange.reply_message }
  end
  messages[#messages + 1] = { role = "user", content = message }
  local body = nk.json_encode({ model = env.chatbot_model or "", messages = messages })
  local headers = { ["Content-Type"] = "application/json", ["Accept"] = "application/json" }
  if env.chatbot_api_key ~= nil and env.chatbot_api_key ~= "" then
    headers["Authorization"] = "Bearer " .. env.chatbot_api_key
  end
  local timeout = tonumber(env.chatbot_timeout_ms) or DEFAULT_TIMEOUT_MS
  local ok, code, _, answer = pcall(nk.http_request, env.chatbot_completions_url, "post", headers, body, timeout)
  if not ok then
    -- The error names only the transfer's failure; the request and its key stay out of the log.
    return nil, "no answer"
  end
  if type(code) ~= "number" or code < 200 or code > 299 then
    return nil, "status " .. tostring(code)
  end
  local decoded, reply = pcall(nk.json_decode, answer or "")
  if not decoded or type(reply) ~= "table" or type(reply.choices) ~= "table" or type(reply.choices[1]) ~= "table"
      or type(reply.choices[1].message) ~= "table" or type(reply.choices[1].message.content) ~= "string" then
    return nil, "unreadable answer"
  end
  local content = trim(reply.choices[1].message.content)
  if content == "" then
    return nil, "empty answer"
  end
  local parsed_ok, parsed = pcall(nk.json_decode, content)
  if parsed_ok and type(parsed) == "table" and type(parsed.reply_message) == "string" and trim(parsed.reply_message) ~= "" then
    local mode = parsed.reply_mode
    if type(mode) ~= "string" or trim(mode) == "" then
      mode = mood_of(parsed.reply_message)
    end
    return parsed.reply_message, mode
  end
  return content, mood_of(content)
end

local function refresh_chat_status(context, payload)
  if not is_active() then
    return util.fail(util.NO_DATA, "the companion is not active")
  end
  local user_id = util.user_id(context)
  if user_id == nil then
    return util.fail(util.NO_USER)
  end
  local record, err = read_record(user_id)
  if record == nil then
    nk.logger_error("chatbot: cannot read the history: " .. err)
    return util.fail(util.STORAGE_FAILED)
  end
  return util.ok({ data = { active = true, messages = record.exchanges } })
end

local function send_chatbot_message(context, payload)
  local user_id = util.user_id(context)
  if user_id == nil then
    return util.fail(util.NO_USER)
  end
  local request = util.decode(payload)
  if request == nil or type(request.message) ~= "string" or trim(request.message) == ""
      or string.len(request.message) > MAX_MESSAGE_BYTES then
    return util.fail(util.INVALID_REQUEST)
  end
  if not is_active() then
    return util.fail(util.NO_DATA, "the companion is not active")
  end
  local message = request.message
  local record, err = read_record(user_id)
  if record == nil then
    nk.logger_error("chatbot: cannot read the history: " .. err)
    return util.fail(util.STORAGE_FAILED)
  end
  local env = (context and context.env) or {}
  local reply, mode
  if env.chatbot_completions_url ~= nil and env.chatbot_completions_url ~= "" then
    local reason
    reply, mode = endpoint_reply(env, record, message)
    if reply == nil then
      reason = mode
      nk.logger_warn("chatbot: the completions endpoint gave no reply (" .. reason .. "); the rule-based companion answers")
    end
  end
  if reply == nil then
    reply, mode = rule_reply(record, message)
  end
  local exchanges = record.exchanges
  exchanges[#exchanges + 1] = { message = message, reply_message = reply, reply_mode = mode }
  record.exchanges = keep_last(exchanges)
  local written, write_err = pcall(nk.storage_write, { record_write(user_id, record) })
  if not written then
    -- The player still gets the reply; only the kept context misses this exchange.
    nk.logger_error("chatbot: cannot keep the history: " .. tostring(write_err))
  end
  return util.ok({ data = { reply_message = reply, reply_mode = mode } })
end

local function caller_devices(user_id)
  local ok, account = pcall(nk.account_get_id, user_id)
  if not ok or type(account) ~= "table" then
    return {}
  end
  local ids = {}
  for _, device in ipairs(account.devices or {}) do
    if type(device) == "table" and device.id ~= nil then
      ids[device.id] = true
    end
  end
  return ids
end

local function owns(entry, devices)
  for _, id in ipairs(entry.device_ids or {}) do
    if devices[id] then
      return true
    end
  end
  return false
end

local function moved_to(legacy_id)
  local object = util.read_one(MIGRATION_COLLECTION, legacy_id, nil)
  return object and object.value and object.value.moved_to or nil
end

local function migrate_chat_bot(context, payload)
  local user_id = util.user_id(context)
  if user_id == nil then
    return util.fail(util.NO_USER)
  end
  local request = util.decode(payload)
  local legacy_id = request and request.user_id
  if type(legacy_id) == "number" and legacy_id >= 0 and math.floor(legacy_id) == legacy_id then
    legacy_id = string.format("%d", legacy_id)
  end
  if type(legacy_id) ~= "string" or not string.match(legacy_id, "^%d+$") then
    return util.fail(util.INVALID_REQUEST)
  end
  local entry = legacy_by_id[legacy_id]
  if entry == nil then
    return util.ok({ message = "nothing to migrate" })
  end
  if not owns(entry, caller_devices(user_id)) then
    nk.logger_warn("chatbot: a migration of an old companion account was refused: another device's")
    return nk.json_encode({ success = false, message = "this account belongs to another device" })
  end
  local owner = moved_to(legacy_id)
  if owner == user_id then
    return util.ok({ message = "already migrated" })
  end
  if owner ~= nil then
    return nk.json_encode({ success = false, message = "this account has already moved" })
  end
  local record, err = read_record(user_id)
  if record == nil then
    nk.logger_error("chatbot: cannot read the history: " .. err)
    return util.fail(util.STORAGE_FAILED)
  end
  local merged = {}
  for _, exchange in ipairs(entry.history or {}) do
    if type(exchange) == "table" and type(exchange.message) == "string" and type(exchange.reply_message) == "string" then
      merged[#merged + 1] = { message = exchange.message, reply_message = exchange.reply_message,
                              reply_mode = exchange.reply_mode or "common" }
    end
  end
  for _, exchange in ipairs(record.exchanges) do
    merged[#merged + 1] = exchange
  end
  record.exchanges = keep_last(merged)
  -- The marker is written only when absent, with the history in the same write: a second
  -- caller racing this one fails as a whole.
  local ok, write_err = pcall(nk.storage_write, {
    { collection = MIGRATION_COLLECTION, key = legacy_id, user_id = nil, value = { moved_to = user_id },
      version = "*", permission_read = 0, permission_write = 0 },
    record_write(user_id, record),
  })
  if not ok then
    if moved_to(legacy_id) == user_id then
      return util.ok({ message = "already migrated" })
    end
    nk.logger_error("chatbot: cannot move an old companion account: " .. tostring(write_err))
    return nk.json_encode({ success = false, message = "this account has already moved" })
  end
  return util.ok({ message = "migrated" })
end

nk.register_rpc(refresh_chat_status, "refresh_chat_status_rpc")
nk.register_rpc(send_chatbot_message, "send_chatbot_message_rpc")
nk.register_rpc(migrate_chat_bot, "migrate_chat_bot_rpc")
