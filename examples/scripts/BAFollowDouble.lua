-- 跟上局加倍三輸停: follow the last result, double after a loss, stop after three.
--
-- An additional setup that takes over the strategy's bets: in every game it bets the
-- side of the last result that was not a tie (no bet until there is one), stakes
-- "base" and doubles the stake after each lost bet, and after three lost bets in a
-- row it places no more bets in the shoe. Use it with any bet method and bet amount.
name = "跟上局加倍三輸停"
kind = "附加設定"
settings = {
  { key = "base", type = "int", default = 100, min = 1, max = 1000000, caption = "基本注碼" },
  { key = "losses", type = "int", default = 3, min = 1, max = 20, caption = "連輸幾局停止" },
}

local last, stake, lost, stopped

function new_shoe()
  last, stake, lost, stopped = nil, setting.base, 0, false
end
prepare = new_shoe

function after_get_bet()
  if stopped then host.set("Bet", nil) else host.set("Bet", last) end
end

function after_get_bet_amount()
  host.set("BetAmount", stake)
end

function after_cal_profit()
  local result = host.game_result()
  if host.bet() ~= nil and result ~= "T" then
    if host.last_win() == "L" then
      lost = lost + 1
      stake = stake * 2
      if lost >= setting.losses then stopped = true end
    else
      lost, stake = 0, setting.base
    end
  end
  if result ~= "T" then last = result end
end
