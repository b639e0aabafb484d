#include "strategy/TFrameChartProfit.h"

namespace zavuv {

TFrameChartProfit::TFrameChartProfit(ChartProfit& points, QWidget* parent)
    : TFrameChart(points, QStringLiteral("FrameChartProfit"), QStringLiteral("下注次數"), QStringLiteral("累積利潤"),
                  parent) {}

}  // namespace zavuv
