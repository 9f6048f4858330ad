local M = {}
function M.join(a, b)
  return a .. " " .. b
end
return M
