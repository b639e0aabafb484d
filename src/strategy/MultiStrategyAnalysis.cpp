#include "strategy/MultiStrategyAnalysis.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>

#include "contracts/StrategyHost.h"
#include "roads/TRoad.h"
#include "shoes/ShoesData.h"
#include "strategy/ShoeBlock.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyPlugIns.h"
#include "strategy/WorkerGang.h"

namespace zavuv {

BatchGuard::BatchGuard(ShoesData* shoes, TRoad* display) : shoes_(shoes), display_(display) {
  if (shoes_) {
    wasRunning_ = shoes_->BatchRunning;
    shoes_->BatchRunning = true;
  }
  if (display_) {
    redraw_ = display_->AutoRedraw();
    display_->SetAutoRedraw(false);
  }
}

BatchGuard::~BatchGuard() {
  if (shoes_) shoes_->BatchRunning = wasRunning_;
  if (display_) display_->SetAutoRedraw(redraw_);
}

void MultiStrategyAnalysis::RebuildStrategies() {
  if (StrategyPages) Strategies = StrategyPages();
}

void MultiStrategyAnalysis::AnalysisCombinedGame(char result) {
  // Netted wide: many stakes of 32 bits may sum beyond 32 bits.
  std::int64_t net = 0;
  for (Strategy* s : Strategies) {
    if (!s->Use) continue;
    s->GameNo = CurrentGameNo;
    s->AnalysisGame(result);
    net += Stake(*s);
  }
  BookCombined(result, net);
}

void MultiStrategyAnalysis::BookCombined(char result, std::int64_t net) {
  char side = net > 0 ? 'B' : net < 0 ? 'P' : ' ';
  std::int64_t amount = net < 0 ? -net : net;
  if (side != ' ') ++CombinedBets;
  double profit = 0;
  if (result != 'T') {
    if (side == result) profit = side == 'P' ? static_cast<double>(amount) : amount * BankerWinRatio;
    else profit = -static_cast<double>(amount);
  }
  AccProfit += profit;
  if (amount != 0) Sums.AddBet(side, static_cast<double>(amount), profit);
  if (!ClientDataSetAnalysis.KeepRows) return;
  auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(amount, std::numeric_limits<std::int32_t>::max()));
  ClientDataSetAnalysis.Append(CurrentShoesName, CurrentGameNo, side, shown, result, profit, AccProfit);
}

void MultiStrategyAnalysis::StartCombined(bool keepRows, bool keepStrategyRows) {
  if (!detached_) {
    ClientDataSetAnalysis.DisableControls();
    detached_ = true;
  }
  ClientDataSetAnalysis.Clear();
  ClientDataSetAnalysis.KeepRows = keepRows;
  Sums.Clear();
  Sums.Enabled = CollectSums;
  AccProfit = 0;
  CombinedBets = 0;
  BankerWinRatio = 0.95;
  RebuildStrategies();
  for (Strategy* s : Strategies) {
    s->ClientDataSetAnalysis.KeepRows = keepRows && keepStrategyRows;
    s->Sums.Enabled = CollectSums;
    s->PrepareAnalysis();
  }
}

void MultiStrategyAnalysis::FinishCombined() {
  for (Strategy* s : Strategies) s->FinishAnalysis();
  if (AnalysisGoFirst && !ClientDataSetAnalysis.IsEmpty()) ClientDataSetAnalysis.First();
  if (detached_) {
    detached_ = false;
    ClientDataSetAnalysis.EnableControls();
  }
}

int MultiStrategyAnalysis::ShoesInRange() const {
  const ShoesData* shoes = MainForm ? MainForm->Shoes : nullptr;
  if (!shoes) return 0;
  const ShoesData::RowRange rows = shoes->RangeRows(EditShoeFrom, EditShoeTo);
  return rows.end - rows.first;
}

std::int64_t MultiStrategyAnalysis::GamesInRange() const {
  const ShoesData* shoes = MainForm ? MainForm->Shoes : nullptr;
  if (!shoes) return 0;
  const ClientDataSet& table = shoes->Table();
  const int result = table.FieldIndex("ShoesResult");
  const ShoesData::RowRange rows = shoes->RangeRows(EditShoeFrom, EditShoeTo);
  std::int64_t games = 0;
  for (int r = rows.first; r < rows.end; ++r) games += static_cast<std::int64_t>(AsString(table.GetValue(r, result)).size());
  return games;
}

std::int64_t MultiStrategyAnalysis::RowBytesInRange() {
  RebuildStrategies();
  std::int64_t tables = 1;
  for (const Strategy* s : Strategies) tables += s->Use ? 1 : 0;
  return GamesInRange() * tables * static_cast<std::int64_t>(sizeof(ResultTable::Row));
}

void MultiStrategyAnalysis::AnalysisAllShoes() {
  ShoesData* shoes = MainForm ? MainForm->Shoes : nullptr;
  TRoad* display = MainForm ? MainForm->DisplayRoad : nullptr;
  Cancelled = false;
  ShoesAnalysed = 0;
  const int total = Progress ? ShoesInRange() : 0;
  if (display) display->SetResult({});
  BatchGuard guard(shoes, display);
  try {
    StartCombined(KeepRows, KeepStrategyRows);
    if (shoes) {
      ClientDataSet& table = shoes->Table();
      table.First();
      if (!EditShoeFrom.empty())
        while (!table.Eof() && shoes->CurrentName() != EditShoeFrom) table.Next();
      int threads = Threads > 0 ? Threads : static_cast<int>(std::thread::hardware_concurrency());
      if (!table.Eof()) {
        if (threads > 1 && Strategies.size() > 1) RunParallel(*shoes, total, threads);
        else RunSerial(*shoes, total);
      }
    }
    FinishCombined();
  } catch (...) {
    Abandon();
    throw;
  }
}

void MultiStrategyAnalysis::RunSerial(ShoesData& shoes, int total) {
  ClientDataSet& table = shoes.Table();
  while (!table.Eof()) {
    CurrentShoesName = shoes.CurrentName();
    const std::string results = shoes.CurrentResult();
    for (Strategy* s : Strategies) s->NewShoe();
    Sums.StartShoe();
    for (std::size_t g = 0; g < results.size(); ++g) {
      CurrentGameNo = static_cast<std::int32_t>(g + 1);
      AnalysisCombinedGame(results[g]);
    }
    ++ShoesAnalysed;
    if (!EditShoeTo.empty() && CurrentShoesName == EditShoeTo) break;
    const bool more = table.CurrentRow() < table.RecordCount() - 1;
    if (more && Progress && !Progress(ShoesAnalysed, std::max(total, ShoesAnalysed))) {
      Cancelled = true;
      break;
    }
    table.Next();
  }
}

// The parallel range run. The calling thread reads a block of shoes off the shoe
// table (ShoeBlockReader); then every strategy goes through the whole block on its own
// (strategies share nothing while they play: each has its components, its road models
// and its tables), the calling thread and the workers taking strategies in turn
// (WorkerGang); each strategy in use writes its stake of every game into a column of
// its own. When all are through, the calling thread nets the columns game by game in
// game order, exactly as AnalysisCombinedGame would have, and books the combined rows.
void MultiStrategyAnalysis::RunParallel(ShoesData& shoes, int total, int threads) {
  const std::size_t count = Strategies.size();
  // The strategies that must stay on one thread may share state through their
  // modules, so they play together on the calling thread (PlayBlockTogether), in
  // page order, as one job.
  std::vector<std::size_t> parallel, serial;
  for (std::size_t j = 0; j < count; ++j) (Strategies[j]->ParallelSafe() ? parallel : serial).push_back(j);
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), parallel.size() + (serial.empty() ? 0 : 1)));
  if (threads < 2) return RunSerial(shoes, total);

  // Each parallel strategy fills a road model of its own while the run lasts.
  struct PrivateRoads {
    std::vector<Strategy*> strategies;
    ~PrivateRoads() {
      for (Strategy* p : strategies) p->PrivateAnalysisRoad = false;
    }
  } privateRoads;
  for (std::size_t j : parallel) {
    privateRoads.strategies.push_back(Strategies[j]);
    Strategies[j]->PrivateAnalysisRoad = true;
  }

  ShoeBlock block;
  std::vector<std::vector<std::int64_t>> stakes(count);
  std::vector<Strategy*> together;
  std::vector<std::vector<std::int64_t>*> togetherColumns;
  for (std::size_t j : serial) {
    together.push_back(Strategies[j]);
    togetherColumns.push_back(&stakes[j]);
  }
  const std::function<void(std::size_t)> play = [&](std::size_t k) {
    PlayBlock(*Strategies[parallel[k]], block, stakes[parallel[k]]);
  };
  std::function<void()> playTogether;
  if (!serial.empty()) playTogether = [&] { PlayBlockTogether(together, block, togetherColumns); };
  // The job of each strategy: its own, or the one it plays together with others
  // (whose error stands at the first of them, as they stop together).
  std::vector<std::ptrdiff_t> jobOf(count, -1);
  for (std::size_t k = 0; k < parallel.size(); ++k) jobOf[parallel[k]] = static_cast<std::ptrdiff_t>(k);

  WorkerGang gang(threads);
  ShoeBlockReader reader(shoes, EditShoeTo, BlockShoes);
  for (bool last = false; !last;) {
    last = reader.Read(block);
    gang.Round(parallel.size(), play, playTogether);
    for (std::size_t j = 0; j < count; ++j) {
      if (jobOf[j] >= 0 && gang.Error(static_cast<std::size_t>(jobOf[j])))
        std::rethrow_exception(gang.Error(static_cast<std::size_t>(jobOf[j])));
      if (!serial.empty() && j == serial.front() && gang.PinnedError()) std::rethrow_exception(gang.PinnedError());
    }
    NetBlock(block, stakes);
    ShoesAnalysed += static_cast<int>(block.Shoes());
    if (!last && Progress && !Progress(ShoesAnalysed, std::max(total, ShoesAnalysed))) {
      Cancelled = true;
      break;
    }
  }
}

void MultiStrategyAnalysis::NetBlock(const ShoeBlock& block, const std::vector<std::vector<std::int64_t>>& stakes) {
  std::vector<const std::vector<std::int64_t>*> inUse;
  for (std::size_t j = 0; j < Strategies.size(); ++j)
    if (Strategies[j]->Use) inUse.push_back(&stakes[j]);
  for (std::size_t i = 0; i < block.Shoes(); ++i) {
    CurrentShoesName = block.Names[i];
    Sums.StartShoe();
    const std::size_t begin = block.Begin(i), end = block.End(i);
    for (std::size_t g = begin; g < end; ++g) {
      CurrentGameNo = static_cast<std::int32_t>(g - begin + 1);
      std::int64_t net = 0;
      for (const auto* column : inUse) net += (*column)[g];
      BookCombined(block.Games[g], net);
    }
  }
}

void MultiStrategyAnalysis::Abandon() {
  // The run ended by an error: the tables are shown again with what they hold.
  for (Strategy* s : Strategies) s->AbandonAnalysis();
  if (detached_) {
    detached_ = false;
    ClientDataSetAnalysis.EnableControls();
  }
}

void MultiStrategyAnalysis::AnalysisCurrentShoe() {
  ShoesData* shoes = MainForm ? MainForm->Shoes : nullptr;
  try {
    StartCombined(true, true);
    bool browsing = shoes && shoes->Table().State() == DataSetState::Browse;
    if (browsing) {
      for (Strategy* s : Strategies)
        if (s->Use) s->UpdateShoesName();
      CurrentShoesName = shoes->CurrentName();
      const std::string results = shoes->CurrentResult();
      for (std::size_t g = 0; g < results.size(); ++g) {
        CurrentGameNo = static_cast<std::int32_t>(g + 1);
        AnalysisCombinedGame(results[g]);
      }
    }
    FinishCombined();
  } catch (...) {
    Abandon();
    throw;
  }
}

std::string MultiStrategyAnalysis::NextStrategyName(const std::vector<std::string>& captions) {
  for (int n = 1;; ++n) {
    std::string name = "策略" + std::to_string(n);
    if (std::find(captions.begin(), captions.end(), name) == captions.end()) return name;
  }
}

std::unique_ptr<Strategy> MultiStrategyAnalysis::CreateStrategy(StrategyHost* mainForm, const std::string& name,
                                                                int betMethod, int betAmount,
                                                                const StrategyPlugIns* plugIns) {
  auto strategy = std::make_unique<Strategy>(mainForm, name);
  if (plugIns) plugIns->AddTo(*strategy);
  strategy->SelectBetMethod(betMethod);
  strategy->SelectBetAmount(betAmount);
  return strategy;
}

}  // namespace zavuv
