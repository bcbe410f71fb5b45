// How long the speech engine takes to read the two psalms of lesson 9: pointed
// text to tokens (txt2havara) and tokens to the queue of recordings
// (PlayHavara's word rules and file naming), reported per word.
//
//   build/bench/speech/speech_bench
//
// "time_per_word" is the time for one word of psalm text (shown as "...us").

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"

namespace {

struct Psalm {
  std::string text;  // its verses, one line each
  std::size_t words = 0;
};

// The psalm file: comment lines start with '#', "psalm N" opens a psalm, and
// each verse line is its number, a tab and the words separated by spaces.
std::vector<Psalm> loadPsalms() {
  std::ifstream in(LUMENO_PSALMS_PATH);
  std::vector<Psalm> psalms;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("psalm ")) {
      psalms.emplace_back();
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (psalms.empty() || tab == std::string::npos) continue;
    const std::string verse = line.substr(tab + 1);
    Psalm& p = psalms.back();
    if (!p.text.empty()) p.text += '\n';
    p.text += verse;
    std::istringstream words(verse);
    for (std::string w; words >> w;) ++p.words;
  }
  return psalms;
}

void readPsalms(benchmark::State& state, const char* dialect) {
  const std::vector<Psalm> psalms = loadPsalms();
  std::size_t words = 0;
  for (const Psalm& p : psalms) words += p.words;
  if (words == 0) {
    state.SkipWithError("no psalm text found");
    return;
  }
  for (auto _ : state) {
    for (const Psalm& p : psalms) {
      const lumeno::HavaraTokens tokens = lumeno::HavaraReader::txt2havara(p.text);
      const lumeno::SoundQueue queue = lumeno::HavaraSounds::buildQueue(tokens, dialect);
      benchmark::DoNotOptimize(queue.data());
    }
  }
  state.counters["words"] = static_cast<double>(words);
  // The time per word: a per-word rate inverted, shown with its unit (us).
  state.counters["time_per_word"] = benchmark::Counter(static_cast<double>(words),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ReadPsalmsS(benchmark::State& state) { readPsalms(state, "S"); }
void BM_ReadPsalmsA(benchmark::State& state) { readPsalms(state, "A"); }

}  // namespace

BENCHMARK(BM_ReadPsalmsS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPsalmsA)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
