// The statistics page: the counts of the current shoe or of a range of shoes, the
// banker/player ratios, the banker and player run tables of a ShoeStats, and the
// fair-shoe check "理論與實際" of the same counts.
#pragma once

#include <QWidget>

#include "stats/ShoeStats.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zavuv {

class TFrameContinuous;
class TFrameFairness;

class TFrameShoeStats : public QWidget {
  Q_OBJECT

 public:
  explicit TFrameShoeStats(ShoeStats& stats, QWidget* parent = nullptr);

  // Writes the counters and ratios into the fields (the run tables follow their
  // tables on their own).
  void ShowShoeStats();
  // The text of LabelStatsScope for a coverage.
  static QString CoverageText(const StatsCoverage& covers);

  // What the figures cover: "統計範圍: 本靴 (…)", "統計範圍: 靴名由 … 至 … (N 靴)",
  // "統計範圍: 全部 N 靴" or "統計範圍: 沒有符合的靴".
  QLabel* LabelStatsScope = nullptr;
  QLineEdit* EditNoOfBanker = nullptr;
  QLineEdit* EditNoOfPlayer = nullptr;
  QLineEdit* EditNoOfTie = nullptr;
  QLineEdit* EditB_Ratio = nullptr;
  QLineEdit* EditP_Ratio = nullptr;
  QLineEdit* EditNoOfSame = nullptr;
  QLineEdit* EditNoOfDiff = nullptr;
  TFrameContinuous* ConBanker = nullptr;
  TFrameContinuous* ConPlayer = nullptr;
  QCheckBox* CheckBoxStatEach = nullptr;
  QPushButton* BtnStatAll = nullptr;
  TFrameFairness* FrameFairness = nullptr;   // "理論與實際"

 private:
  ShoeStats& stats_;
};

}  // namespace zavuv
