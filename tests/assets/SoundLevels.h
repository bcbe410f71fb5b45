#pragma once
// Level measures on decoded 16-bit samples, in dB of full scale.

#include <cstdint>
#include <span>

namespace lumeno::test {

// The level of the sounding part: the mean power of the 10 ms windows that lie
// at most 30 dB below the loudest window. Pauses and fading tails do not count,
// so a word and a sentence said equally loud measure alike. -200 for silence.
double activeRmsDb(std::span<const std::int16_t> samples, int sampleRate);

// How long the recording sounds: from the first to the last 10 ms window that
// lies at most 30 dB below the loudest window (pauses inside count). 0 for silence.
double soundingSeconds(std::span<const std::int16_t> samples, int sampleRate);

// The loudest sample; -200 for silence.
double peakDb(std::span<const std::int16_t> samples);

// How long the recording stays below `thresholdDb` at its start, and at its end.
double leadingSilenceSeconds(std::span<const std::int16_t> samples, int sampleRate, double thresholdDb);
double trailingSilenceSeconds(std::span<const std::int16_t> samples, int sampleRate, double thresholdDb);

}  // namespace lumeno::test
