-- 馬丁加倍注碼: double the stake after a lost bet, up to the cap; back to the base
-- after a won bet; a tie keeps the stake. A restart begins again from the base.
name = "馬丁加倍注碼"
kind = "注碼法"
settings = {
  { key = "base", type = "int", default = 100, min = 1, max = 10000000, caption = "基本注碼" },
  { key = "cap", type = "int", default = 3200, min = 1, max = 2147483647, caption = "上限" },
}

local stake = 0
local staked = false   -- a stake was given since the last restart

function restart()
  stake = 0
  staked = false
end
prepare = restart

function get_bet_amount()
  if not staked then
    stake = setting.base
  else
    -- The last settled bet is this method's own last bet.
    local last = host.last_win()
    if last == "L" then stake = math.min(2 * stake, setting.cap)
    elseif last == "W" then stake = setting.base end
  end
  staked = true
  return math.min(stake, setting.cap)
end
