// The points of a strategy's two charts (ChartSeries).
//
// WinLostChart ("上下風圖"): won bets minus lost bets, one point per decided bet.
// ChartProfit ("利潤走勢圖"): the accumulated profit after each settled bet.
#pragma once

#include <cstdint>

#include "strategy/ChartSeries.h"

namespace zavuv {

class WinLostChart : public ChartSeries<std::int32_t> {
 public:
  std::int32_t Level = 0;

  void Reset() {
    Level = 0;
    Clear();
  }
  void AddWin() { Add(++Level); }
  void AddLose() { Add(--Level); }
};

class ChartProfit : public ChartSeries<double> {
 public:
  double Total = 0;

  void Reset() {
    Total = 0;
    Clear();
  }
  void AddProfit(double profit) {
    Total += profit;
    Add(Total);
  }
};

}  // namespace zavuv
