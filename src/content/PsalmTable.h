#pragma once
// One psalm of lesson 9 as a grid of word cells in reading order.

#include <vector>

namespace lumeno {

struct PsalmTable {
  // The value of a cell that shows no word (the gap after a verse).
  static constexpr int EmptySlot = -1;

  // Cells per grid row; the first cell of a row is the rightmost one.
  int columns = 0;
  // Per cell, in reading order: the merged word-list position of the word
  // shown there (0 .. MergedArrays.size() - 1), or EmptySlot.
  std::vector<int> slots;
};

}  // namespace lumeno
