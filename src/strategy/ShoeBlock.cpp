#include "strategy/ShoeBlock.h"

#include <algorithm>
#include <utility>

#include "shoes/ShoesData.h"
#include "strategy/Strategy.h"

namespace zavuv {

std::int64_t Stake(const Strategy& s) {
  return s.Bet == 'B' ? s.BetAmount : s.Bet == 'P' ? -static_cast<std::int64_t>(s.BetAmount) : 0;
}

ShoeBlockReader::ShoeBlockReader(ShoesData& shoes, std::string lastShoe, int blockShoes)
    : shoes_(shoes), lastShoe_(std::move(lastShoe)), blockShoes_(static_cast<std::size_t>(std::max(blockShoes, 1))) {}

bool ShoeBlockReader::Read(ShoeBlock& block) {
  ClientDataSet& table = shoes_.Table();
  block.Names.clear();
  block.Games.clear();
  block.Starts.assign(1, 0);
  while (block.Names.size() < blockShoes_) {
    if (started_) table.Next();
    started_ = true;
    block.Names.push_back(shoes_.CurrentName());
    block.Games += shoes_.CurrentResult();
    block.Starts.push_back(block.Games.size());
    if ((!lastShoe_.empty() && block.Names.back() == lastShoe_) || table.CurrentRow() >= table.RecordCount() - 1)
      return true;
  }
  return false;
}

void PlayBlock(Strategy& s, const ShoeBlock& block, std::vector<std::int64_t>& column) {
  column.clear();
  for (std::size_t i = 0; i < block.Shoes(); ++i) {
    s.NewShoe(block.Names[i]);
    if (!s.Use) continue;
    const std::size_t begin = block.Begin(i), end = block.End(i);
    for (std::size_t g = begin; g < end; ++g) {
      s.GameNo = static_cast<std::int32_t>(g - begin + 1);
      s.AnalysisGame(block.Games[g]);
      column.push_back(Stake(s));
    }
  }
}

void PlayBlockTogether(const std::vector<Strategy*>& strategies, const ShoeBlock& block,
                       const std::vector<std::vector<std::int64_t>*>& columns) {
  for (std::vector<std::int64_t>* column : columns) column->clear();
  for (std::size_t i = 0; i < block.Shoes(); ++i) {
    for (Strategy* s : strategies) s->NewShoe(block.Names[i]);
    const std::size_t begin = block.Begin(i), end = block.End(i);
    for (std::size_t g = begin; g < end; ++g)
      for (std::size_t k = 0; k < strategies.size(); ++k) {
        Strategy& s = *strategies[k];
        if (!s.Use) continue;
        s.GameNo = static_cast<std::int32_t>(g - begin + 1);
        s.AnalysisGame(block.Games[g]);
        columns[k]->push_back(Stake(s));
      }
  }
}

}  // namespace zavuv
