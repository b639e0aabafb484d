#include "strategy/TFrameWinLostChart.h"

namespace zavuv {

TFrameWinLostChart::TFrameWinLostChart(WinLostChart& points, QWidget* parent)
    : TFrameChart(points, QStringLiteral("FrameWinLostChart"), QStringLiteral("下注次數"),
                  QStringLiteral("羸注減輸注"), parent) {}

}  // namespace zavuv
