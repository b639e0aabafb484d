-- 連輸後停止本靴: after "losses" lost bets in a row, no more bets in this shoe.
-- A won bet sets the count back to 0; ties and games without a bet leave it.
name = "連輸後停止本靴"
kind = "附加設定"
settings = {
  { key = "losses", type = "int", default = 3, min = 1, max = 100, caption = "連輸局數後停止本靴" },
}

local count, stopped = 0, false

function prepare() count, stopped = 0, false end
new_shoe = prepare

function after_get_bet()
  if stopped then host.set("Bet", nil) end
end

function after_cal_profit()
  local bet, result = host.bet(), host.game_result()
  if stopped or bet == nil or result == "T" then return end
  if result == bet then count = 0 else count = count + 1 end
  if count >= setting.losses then stopped = true end
end
