-- The game-data document, the product list and the app versions, shipped as JSON files under
-- data/ beside the modules; each version is a hash of its file, so it changes with the file.
local nk = require("nakama")
local util = require("gm_util")

local function load(path)
  local ok, text = pcall(nk.file_read, path)
  if not ok then
    nk.logger_error("game_data: cannot read " .. path .. ": " .. tostring(text))
    return nil
  end
  local decoded, value = pcall(nk.json_decode, text)
  if not decoded or type(value) ~= "table" then
    nk.logger_error("game_data: " .. path .. " is not a JSON object")
    return nil
  end
  return { value = value, version = string.sub(nk.sha256_hash(text), 1, 16) }
end

local game_data = load("data/game_data.json")
local products = load("data/product_inventory.json")
local app_versions = load("data/app_versions.json")

local function document_rpc(doc)
  return function(context, payload)
    if doc == nil then
      return util.fail(util.INTERNAL)
    end
    return util.ok({ data = doc.value })
  end
end

local function version_rpc(doc)
  return function(context, payload)
    if doc == nil then
      return util.fail(util.INTERNAL)
    end
    return util.ok({ data = { version = doc.version } })
  end
end

local function get_app_versions(context, payload)
  if app_versions == nil then
    return util.fail(util.INTERNAL)
  end
  local v = app_versions.value
  return util.ok({ data = { current_version = tostring(v.current_version or ""), min_version = tostring(v.min_version or "") } })
end

nk.register_rpc(document_rpc(game_data), "get_game_data_rpc")
nk.register_rpc(version_rpc(game_data), "get_game_data_version_rpc")
nk.register_rpc(document_rpc(products), "get_product_inventory_rpc")
nk.register_rpc(version_rpc(products), "get_product_inventory_version_rpc")
nk.register_rpc(get_app_versions, "get_app_versions_rpc")

-- The product list for the purchase checks (nil when its file could not be read).
return {
  -- The game-data document (nil when its file could not be read).
  game_data = function()
    return game_data and game_data.value or nil
  end,
  products = function()
    return products and products.value or nil
  end,
  -- A JSON object file under data/ ({ value, version }), or nil after an error line.
  load = load,
}
