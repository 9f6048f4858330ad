-- Store purchases: a purchase the store confirms is credited once into the buyer's save, held as
-- pending until the game acknowledges it, consumed at the store and reported to the buyer's
-- devices by notification.
--
-- Runtime settings (context.env): store_verifier_url, the store's purchase service ("/verify" and
-- "/consume" are asked below it); test_deployment, "true" to accept the development builds'
-- sandbox purchases (store 4) without a store check.
local nk = require("nakama")
local util = require("gm_util")
local save = require("save")
local game_data = require("game_data")
local owned = require("server_owned")

local STORE_MYKET = 5
-- The development builds' sandbox back-end reports this code.
local STORE_SANDBOX = 4
-- Who a purchase token credited: one object per token (keyed by its hash), owned by the system
-- user, which no client may read or write.
local TOKENS = "purchase_tokens"
local NOTIFY_SUCCESS = 1
local NOTIFY_FAILURE = 2
local STORE_TIMEOUT_MS = 5000
local CREDIT_ATTEMPTS = 3
-- The goods an inventory entry may carry, under the save's own field names.
local COUNTED_GOODS = {
  "coin", "bombNumber", "malletNumber", "doubleBeesNumber", "rainBowBallNumber", "gloveNumber", "magicMalletNumber",
}

owned.add(TOKENS)

-- The inventory entry of a store product id and its section ("shop", "sale", "bank").
local function find_product(product_id)
  local products = game_data.products()
  if type(products) ~= "table" then
    return nil, nil
  end
  for _, kind in ipairs({ "shop", "sale", "bank" }) do
    if type(products[kind]) == "table" then
      for _, item in pairs(products[kind]) do
        if type(item) == "table" and item.sku_id == product_id then
          return item, kind
        end
      end
    end
  end
  return nil, nil
end

-- The one function that speaks to the store ("verify" or "consume" of a purchase). Answers the
-- store's record ({ product_id, developer_payload, purchase_state, consumed }), or nil and
-- "unknown" when the store does not know the purchase, or nil and the reason it could not ask.
local function ask_store(env, action, product_id, token)
  local base = env.store_verifier_url
  if type(base) ~= "string" or base == "" then
    return nil, "no store_verifier_url is set"
  end
  local body = nk.json_encode({ product_id = product_id, token = token })
  local headers = { ["Content-Type"] = "application/json", ["Accept"] = "application/json" }
  local ok, code, _, answer = pcall(nk.http_request, base .. "/" .. action, "post", headers, body, STORE_TIMEOUT_MS)
  if not ok then
    return nil, tostring(code)
  end
  if code == 404 then
    return nil, "unknown"
  end
  local decoded, record = pcall(nk.json_decode, answer or "")
  if code ~= 200 or not decoded or type(record) ~= "table" then
    return nil, "the store answered " .. tostring(code)
  end
  return record, nil
end

local function content_of(token, product_id, store, kind)
  return { transactionId = token, productId = product_id, store = store, kind = kind or "" }
end

-- A refusal: its error answered, and the caller's devices told (not kept: the answer carries it).
local function refuse(user_id, request, kind, code, message)
  local content = content_of(request.transactionId, request.productId, request.store, kind)
  content.errorCode = code
  content.error = message
  local ok, err = pcall(nk.notification_send, user_id, "Purchase refused", content, NOTIFY_FAILURE, nil, false)
  if not ok then
    nk.logger_error("validate_purchase: cannot send the refusal: " .. tostring(err))
  end
  return util.fail(code, message)
end

local function read_claim(key)
  return util.read_one(TOKENS, key, nil)
end

-- Asks the store to consume the purchase and notes it on the claim; a failure is only logged:
-- the owner's next report of the purchase asks again.
local function consume(env, claim_value, key, version, product_id, token)
  local answer, err = ask_store(env, "consume", product_id, token)
  if answer == nil then
    nk.logger_warn("validate_purchase: the store did not consume " .. product_id .. ": " .. tostring(err))
    return false
  end
  claim_value.consumed = true
  local ok, werr = pcall(nk.storage_write, { {
    collection = TOKENS, key = key, value = claim_value, version = version, permission_read = 0, permission_write = 0,
  } })
  if not ok then
    nk.logger_warn("validate_purchase: consumed " .. product_id .. " but could not note it: " .. tostring(werr))
  end
  return true
end

-- Unlimited lives: a running period grows, otherwise one starts now.
local function add_unlimited_life(data, seconds, now)
  local start = tonumber(data.unlimitedLifeStartTM) or -1
  local length = tonumber(data.unlimitedLifeTM) or -1
  if data.unlimitedLife == true and start > 0 and length > 0 and start + length > now then
    data.unlimitedLifeTM = length + seconds
  else
    data.unlimitedLife = true
    data.unlimitedLifeStartTM = now
    data.unlimitedLifeTM = seconds
  end
end

local function add_goods(data, item)
  for _, name in ipairs(COUNTED_GOODS) do
    local amount = tonumber(item[name])
    if amount ~= nil and amount > 0 then
      data[name] = (tonumber(data[name]) or 0) + amount
    end
  end
  local seconds = tonumber(item.unlimitedLifeTM)
  if seconds ~= nil and seconds > 0 then
    add_unlimited_life(data, seconds, math.floor(nk.time() / 1000))
  end
end

-- One try at claiming the token and crediting the save in one write. Answers "credited" with the
-- claim's version, "taken" when another call claimed the token first, "no_data" without a whole
-- save to credit, or nil and an error.
local function credit_once(user_id, key, claim_value, item, token)
  local saved, failed = save.read_save(user_id, "validate_purchase")
  if failed then
    return nil, "storage"
  end
  if not save.complete(saved) then
    return "no_data"
  end
  local ids, pending, perr = save.pending_ids(user_id)
  if perr then
    return nil, perr
  end
  local value = saved.value
  add_goods(value.data, item)
  save.stamp_credit(value)
  ids[#ids + 1] = token
  local ok, acks = pcall(nk.storage_write, {
    { collection = TOKENS, key = key, value = claim_value, version = "*", permission_read = 0, permission_write = 0 },
    save.save_object(user_id, value, saved.version),
    save.pending_object(user_id, ids, pending and pending.version or "*"),
  })
  if ok then
    return "credited", acks[1].version
  end
  local claim = read_claim(key)
  if claim ~= nil then
    return "taken"
  end
  return nil, tostring(acks)
end

local function validate_purchase(context, payload)
  local user_id = util.user_id(context)
  if not user_id then
    return util.fail(util.NO_USER)
  end
  local request = util.decode(payload)
  if request == nil or type(request.transactionId) ~= "string" or request.transactionId == ""
      or #request.transactionId > 4096 or type(request.productId) ~= "string" or request.productId == ""
      or #request.productId > 256 then
    return util.fail(util.INVALID_REQUEST)
  end
  local token, product_id = request.transactionId, request.productId
  local store = tonumber(request.store)
  local env = context.env or {}
  local item, kind = find_product(product_id)
  if store ~= STORE_MYKET and not (store == STORE_SANDBOX and env.test_deployment == "true") then
    return refuse(user_id, request, kind, util.INVALID_REQUEST, "purchases of this store are not accepted")
  end
  if item == nil then
    return refuse(user_id, request, kind, util.INVALID_REQUEST, "unknown product")
  end
  local key = nk.sha256_hash(token)

  -- A token credits once and one account; its owner reporting it again is told it is done.
  local function already_claimed(claim)
    local claim_value = claim.value
    if claim_value.owner ~= user_id then
      nk.logger_warn("validate_purchase: " .. user_id .. " reported a purchase another account was credited")
      return refuse(user_id, request, kind, util.INVALID_REQUEST, "the purchase was credited to another account")
    end
    if not claim_value.consumed and claim_value.store == STORE_MYKET then
      consume(env, claim_value, key, claim.version, product_id, token)
    end
    return util.ok({ message = "already credited" })
  end

  local claim, cerr = read_claim(key)
  if cerr then
    nk.logger_error("validate_purchase: " .. cerr)
    return refuse(user_id, request, kind, util.STORAGE_FAILED, util.TEXTS[util.STORAGE_FAILED])
  end
  if claim ~= nil then
    return already_claimed(claim)
  end

  if store == STORE_MYKET then
    local purchase, serr = ask_store(env, "verify", product_id, token)
    if purchase == nil and serr ~= "unknown" then
      nk.logger_error("validate_purchase: cannot check " .. product_id .. " with the store: " .. tostring(serr))
      return refuse(user_id, request, kind, util.INTERNAL, "the store could not be asked")
    end
    local reason = nil
    if purchase == nil then
      reason = "the store does not know the purchase"
    elseif purchase.product_id ~= product_id then
      reason = "the purchase is of another product"
    elseif tonumber(purchase.purchase_state) ~= 0 then
      reason = "the purchase is not completed"
    elseif purchase.consumed == true then
      reason = "the purchase was already consumed"
    elseif purchase.developer_payload ~= context.username then
      reason = "the purchase was made for another player"
    end
    if reason ~= nil then
      return refuse(user_id, request, kind, util.INVALID_REQUEST, reason)
    end
  end

  local claim_value = { owner = user_id, product_id = product_id, store = store, consumed = false, time = nk.time() }
  for _ = 1, CREDIT_ATTEMPTS do
    local outcome, detail = credit_once(user_id, key, claim_value, item, token)
    if outcome == "credited" then
      local consumed = store == STORE_MYKET and consume(env, claim_value, key, detail, product_id, token)
      local content = content_of(token, product_id, store, kind)
      content.consumed = consumed
      local ok, err = pcall(nk.notification_send, user_id, "Purchase validated", content, NOTIFY_SUCCESS, nil, true)
      if not ok then
        nk.logger_error("validate_purchase: credited " .. product_id .. " but cannot notify: " .. tostring(err))
      end
      nk.logger_info("validate_purchase: credited " .. product_id .. " to " .. user_id)
      return util.ok({ message = "credited" })
    elseif outcome == "taken" then
      local taken = read_claim(key)
      if taken ~= nil then
        return already_claimed(taken)
      end
    elseif outcome == "no_data" then
      return refuse(user_id, request, kind, util.NO_DATA, "no save to credit the purchase to")
    elseif detail == "storage" then
      return refuse(user_id, request, kind, util.STORAGE_FAILED, util.TEXTS[util.STORAGE_FAILED])
    end
    -- The save changed under the write (a push): read it again.
  end
  nk.logger_error("validate_purchase: could not credit " .. product_id .. " to " .. user_id)
  return refuse(user_id, request, kind, util.STORAGE_FAILED, util.TEXTS[util.STORAGE_FAILED])
end

nk.register_rpc(validate_purchase, "validate_purchase_rpc")
