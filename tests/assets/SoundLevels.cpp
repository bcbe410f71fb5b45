/*
 * Measures the loudness, sounding length and edge silence of 16-bit samples. The active level and
 * the sounding length both cut the samples into windows with windowPowers and keep those close
 * enough to the loudest, while the peak and silence measures look at single samples. Nothing is
 * kept between calls.
 */
#include "assets/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lumeno::test {
namespace {

// The magnitude of the lowest 16-bit sample, so -32768 measures 0 dB and 32767 just under it.
constexpr double FullScale = 32768.0;

// Amplitudes use 20 dB per factor of ten: -20 dB gives 3276.8.
double amplitudeOf(double db) { return FullScale * std::pow(10.0, db / 20.0); }

// Mean power of each 10 ms window (a last window of less than half that is left out).
std::vector<double> windowPowers(std::span<const std::int16_t> samples, std::size_t window) {
  std::vector<double> powers;
  // The tail needs more than window / 2 samples: with a window of 160, 81 are kept and 80 dropped.
  for (std::size_t start = 0; start + window / 2 < samples.size(); start += window) {
    const std::size_t count = std::min(window, samples.size() - start);
    double sum = 0;
    for (std::size_t i = start; i < start + count; ++i) sum += double(samples[i]) * samples[i];
    powers.push_back(sum / static_cast<double>(count));
  }
  return powers;
}

// At least 1, since a window of 0 would keep the loop in windowPowers from advancing.
std::size_t tenMilliseconds(int sampleRate) { return std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 100)); }

}  // namespace

double soundingSeconds(std::span<const std::int16_t> samples, int sampleRate) {
  const std::size_t window = tenMilliseconds(sampleRate);
  const std::vector<double> powers = windowPowers(samples, window);
  if (powers.empty()) return 0.0;
  // For powers, a factor of 10^-3 is 30 dB.
  const double threshold = *std::max_element(powers.begin(), powers.end()) * std::pow(10.0, -3.0);
  // With all samples zero the threshold is 0 and each window would pass as sounding.
  if (threshold <= 0) return 0.0;
  std::size_t first = powers.size(), last = 0;
  for (std::size_t i = 0; i < powers.size(); ++i) {
    if (powers[i] < threshold) continue;
    first = std::min(first, i);
    last = i;
  }
  // The loudest window passes its own threshold, so first <= last here. Windows 2 to 5 of 160
  // samples at 16000 Hz give 4 * 160 / 16000 = 0.04 s.
  return static_cast<double>((last - first + 1) * window) / sampleRate;
}

double activeRmsDb(std::span<const std::int16_t> samples, int sampleRate) {
  const std::vector<double> powers = windowPowers(samples, tenMilliseconds(sampleRate));
  if (powers.empty()) return -200.0;
  const double loudest = *std::max_element(powers.begin(), powers.end());
  if (loudest <= 0) return -200.0;
  const double threshold = loudest * std::pow(10.0, -3.0);
  double sum = 0;
  int count = 0;
  for (double p : powers) {
    if (p >= threshold) {
      sum += p;
      ++count;
    }
  }
  return 10.0 * std::log10(sum / count / (FullScale * FullScale));
}

double peakDb(std::span<const std::int16_t> samples) {
  int peak = 0;
  // Widened to int first, so that -32768 has a positive counterpart.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak > 0 ? 20.0 * std::log10(peak / FullScale) : -200.0;
}

double leadingSilenceSeconds(std::span<const std::int16_t> samples, int sampleRate, double thresholdDb) {
  const double limit = amplitudeOf(thresholdDb);
  std::size_t i = 0;
  while (i < samples.size() && std::abs(int{samples[i]}) <= limit) ++i;
  return static_cast<double>(i) / sampleRate;
}

double trailingSilenceSeconds(std::span<const std::int16_t> samples, int sampleRate, double thresholdDb) {
  const double limit = amplitudeOf(thresholdDb);
  std::size_t i = 0;
  while (i < samples.size() && std::abs(int{samples[samples.size() - 1 - i]}) <= limit) ++i;
  return static_cast<double>(i) / sampleRate;
}

}  // namespace lumeno::test
