// The parts of the parallel range run that deal with shoes: a block of shoes read off
// the shoe table, and strategies playing through a block on their own, writing the
// stake of every game (banker stakes up, player stakes down) into a column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zavuv {

class ShoesData;
class Strategy;

// A strategy's part of the combined bet of its last game: banker stakes count up,
// player stakes down.
std::int64_t Stake(const Strategy& s);

struct ShoeBlock {
  std::vector<std::string> Names;
  std::string Games;                  // the block's results, shoe after shoe
  std::vector<std::size_t> Starts;    // where each shoe's results begin in Games, and the end

  std::size_t Shoes() const { return Names.size(); }
  std::size_t Begin(std::size_t shoe) const { return Starts[shoe]; }
  std::size_t End(std::size_t shoe) const { return Starts[shoe + 1]; }
};

// Reads a range run's shoes block by block, from the shoe table's current shoe to the
// shoe named lastShoe (empty: the last shoe). The cursor stays on the last shoe read,
// as the run on one thread leaves it on the shoe it analysed last.
class ShoeBlockReader {
 public:
  ShoeBlockReader(ShoesData& shoes, std::string lastShoe, int blockShoes);
  // Fills the block with the next shoes (at least one); true when the range ends
  // with it.
  bool Read(ShoeBlock& block);

 private:
  ShoesData& shoes_;
  std::string lastShoe_;
  std::size_t blockShoes_;
  bool started_ = false;
};

// One strategy through the whole block, its stakes written to column (one per game,
// nothing when the strategy is not in use).
void PlayBlock(Strategy& s, const ShoeBlock& block, std::vector<std::int64_t>& column);
// Strategies that may share state through their modules play together, game by game
// in the given order, making exactly the calls, in exactly the order, of the run on
// one thread; strategy k writes to columns[k].
void PlayBlockTogether(const std::vector<Strategy*>& strategies, const ShoeBlock& block,
                       const std::vector<std::vector<std::int64_t>*>& columns);

}  // namespace zavuv
