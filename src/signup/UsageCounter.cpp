/*
 * Loads the count once at construction and writes it back on each advance, so value_ and the file
 * move together unless a save fails. Text that parse rejects leaves the count at 0 and the file
 * held.
 */
#include "signup/UsageCounter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <string>

namespace lumeno {

UsageCounter::UsageCounter(platform::Storage& storage) : storage_(storage) {
  const auto text = storage_.read(FileName);
  if (!text) return;
  if (const auto count = parse(*text))
    value_ = *count;
  else
    storage_.hold(FileName, "it holds no number");
}

void UsageCounter::advance(Reason reason) {
  ++value_;
  storage_.save(FileName, std::to_string(value_),
                reason == Reason::FormSubmitted ? platform::Storage::IfHeld::SetAside : platform::Storage::IfHeld::Keep);
}

std::optional<int> UsageCounter::parse(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Checked up front because from_chars stops at the first other character and would read "12a" as
  // 12.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Clamps by sign: "3000000000" gives INT_MAX, and "-2147483648", whose digits alone overflow,
  // still gives INT_MIN.
  if (result.ec == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
  return negative ? -value : value;
}

}  // namespace lumeno
