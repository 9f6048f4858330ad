-- A module as the game would ship it.
loadCount = (loadCount or 0) + 1
local util = require("util")
local M = {}
function M.hello(name)
  return util.join("hello", name)
end
return M
