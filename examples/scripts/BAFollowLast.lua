-- 跟隨上一局: bet for the analysed road to repeat its last entry.
--
-- On the big road that is the side of the last result that was not a tie, on a
-- derived road the side that makes the next entry the same colour as the last, on a
-- bead road the last result of the coming game's row. "reverse" bets the other way.
name = "跟隨上一局"
kind = "投注法"
settings = {
  { key = "reverse", type = "bool", default = false, caption = "反跟 (投注路上最後一口相反的一方)" },
}

local shoe = ""   -- the results seen in the current shoe

function prepare() shoe = "" end
function restart() shoe = "" end

function get_bet()
  -- Game 1 starts a shoe: the road is read over the current shoe only.
  if host.game_no() <= 1 then shoe = "" end
  local last = host.road_end(shoe)
  if last == nil then return nil end
  if setting.reverse then last = (last == "B") and "P" or "B" end
  return host.predict(last)
end

function add_game_result(result) shoe = shoe .. result end
