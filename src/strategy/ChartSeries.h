// The points of one chart line. Values are collected while a run goes on and handed
// to the view once, when the run finishes (ShowChart). A line starts with one point
// at 0.
//
// A long run is thinned as it goes (ChartThinning): up to 262,144 points every point
// is kept and Positions is empty; beyond that Points holds the thinned line and
// Positions the x of each of its points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "strategy/ChartThinning.h"

namespace zavuv {

// What the view reads of a line, whatever the type of its values.
class ChartLine {
 public:
  virtual ~ChartLine() = default;

  std::vector<std::int64_t> Positions;   // empty: point i stands at x = i
  // True after ShowChart, until the next Reset: the view shows the points.
  bool SeriesActive = false;
  std::function<void()> OnShowChart;     // the view draws the points

  virtual std::size_t Size() const = 0;
  virtual double Y(std::size_t i) const = 0;
  double X(std::size_t i) const { return Positions.empty() ? static_cast<double>(i) : static_cast<double>(Positions[i]); }

 protected:
  ChartLine() = default;
  ChartLine(const ChartLine&) = default;
  ChartLine& operator=(const ChartLine&) = default;
};

template <class T>
class ChartSeries : public ChartLine {
 public:
  std::vector<T> Points;

  std::size_t Size() const override { return Points.size(); }
  double Y(std::size_t i) const override { return static_cast<double>(Points[i]); }
  // Points added since Reset, the starting 0 included.
  std::int64_t PointCount() const { return thinning_.Count(); }
  void ShowChart() {
    thinning_.Finish(Points, Positions);
    Points.shrink_to_fit();
    SeriesActive = true;
    if (OnShowChart) OnShowChart();
  }

 protected:
  ChartSeries() { Clear(); }
  // Empties the line back to its starting 0.
  void Clear() {
    SeriesActive = false;
    Points.clear();
    Positions.clear();
    thinning_.Reset();
    Add(T{});
  }
  void Add(T value) {
    Points.push_back(value);
    thinning_.AfterAppend(Points, Positions);
  }

 private:
  ChartThinning<T> thinning_;
};

}  // namespace zavuv
