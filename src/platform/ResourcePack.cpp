/*
 * Parses a pack's index once, then answers lookups by binary search. load() walks the records with
 * a bounds-checked cursor, gathers names and entries in step in local vectors, sorts a list of
 * indexes by name and moves all three into the members; find() searches that list and returns a
 * view into the loaded bytes. names_[i] must keep belonging to entries_[i], since the sorted list
 * holds one index for both.
 */
#include "platform/ResourcePack.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace lumeno::platform {

namespace {

constexpr char kMagic[8] = {'L', 'M', 'N', 'P', 'A', 'C', 'K', '1'};
constexpr std::size_t kMaxNameLength = 1024;

// A cursor over the pack that refuses to read past its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool u16(std::uint32_t& out) {
    if (remaining() < 2) return false;
    out = static_cast<std::uint32_t>(bytes_[pos_]) | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8;
    pos_ += 2;
    return true;
  }

  bool u32(std::uint32_t& out) {
    if (remaining() < 4) return false;
    out = 0;
    // Goes from the highest byte down, so the bytes 10 02 00 00 (hex) give 0x210.
    for (int i = 3; i >= 0; --i) out = out << 8 | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return true;
  }

  bool text(std::size_t length, std::string& out) {
    if (remaining() < length) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  // Each read checks this before moving pos_, so pos_ never passes the end and the subtraction
  // cannot wrap.
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ResourcePack::load(std::span<const std::uint8_t> bytes) {
  // Cleared before any check, so a failed load leaves no entries of an earlier pack behind.
  names_.clear();
  entries_.clear();
  sorted_.clear();
  problems_.clear();
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    problems_.push_back("it is no picture pack (its first bytes are not the pack's mark)");
    return false;
  }
  Reader in(bytes.subspan(sizeof kMagic));
  std::uint32_t count = 0;
  if (!in.u32(count)) {
    problems_.push_back("it ends before its entry count");
    return false;
  }

  std::vector<std::string> names;
  std::vector<Entry> entries;
  std::set<std::string, std::less<>> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0, offset = 0, size = 0;
    std::string name;
    // A record that cannot be read leaves no way to the ones after it.
    if (!in.u16(length) || length == 0 || length > kMaxNameLength || !in.text(length, name) || !in.u32(offset) ||
        !in.u32(size)) {
      problems_.push_back("its index breaks off after " + std::to_string(i) + " of its " + std::to_string(count) +
                          " entries");
      break;
    }
    // Compared in 64 bits so that offset + size cannot wrap around.
    if (static_cast<std::uint64_t>(offset) + size > bytes.size()) {
      problems_.push_back("the entry '" + name + "' runs past the end of the pack");
      continue;
    }
    // Runs after the bounds check: an entry dropped there does not claim its name, and a later
    // whole one can still use it.
    if (!seen.insert(name).second) {
      problems_.push_back("the name '" + name + "' is given twice; the second entry is left out");
      continue;
    }
    names.push_back(std::move(name));
    // The offset counts from the start of the pack, magic included, hence bytes and not the
    // cursor's span.
    entries.push_back({bytes.subspan(offset, size)});
  }

  // Names b, c, a give the order 2, 0, 1, while names_ stays in pack order.
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  names_ = std::move(names);
  entries_ = std::move(entries);
  sorted_ = std::move(order);
  return problems_.empty();
}

std::span<const std::uint8_t> ResourcePack::find(std::string_view name) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                             [&](std::size_t index, std::string_view key) { return names_[index] < key; });
  // lower_bound stops at the first name not less than the key, which may be a different name.
  if (it == sorted_.end() || names_[*it] != name) return {};
  return entries_[*it].bytes;
}

}  // namespace lumeno::platform
