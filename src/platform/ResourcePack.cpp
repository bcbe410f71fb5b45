/*
 * Parses a pack's index into names and byte views, then answers lookups by binary search. load
 * clears the old contents first, reads the index through a bounds-checked cursor into local
 * vectors and moves them into the members only after every check has passed, so a failed load
 * leaves the pack empty. The vectors are tied by index: names_[i] belongs to entries_[i], and
 * sorted_ lists those indexes in name order, which find relies on.
 */
#include "platform/ResourcePack.h"

#include <algorithm>
#include <cstring>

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
    // Takes the highest byte first: 2C 01 00 00 gives 0, 0, 1, then 1 << 8 | 0x2C = 300.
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

  // Cannot wrap: each read checks its length before moving pos_, so pos_ never passes the size.
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ResourcePack::load(std::span<const std::uint8_t> bytes) {
  names_.clear();
  entries_.clear();
  sorted_.clear();
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  // The cursor counts from after the magic, but entry offsets count from the start of the pack, so
  // entries are cut from bytes itself.
  Reader in(bytes.subspan(sizeof kMagic));
  std::uint32_t count = 0;
  if (!in.u32(count)) return false;
  // Each index record takes at least 11 bytes; a count that cannot fit is corrupt.
  if (count > in.remaining() / 11) return false;

  std::vector<std::string> names;
  std::vector<Entry> entries;
  names.reserve(count);
  entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0, offset = 0, size = 0;
    std::string name;
    if (!in.u16(length) || length == 0 || length > kMaxNameLength) return false;
    if (!in.text(length, name) || !in.u32(offset) || !in.u32(size)) return false;
    // Compared in 64 bits so that offset + size cannot wrap around.
    if (static_cast<std::uint64_t>(offset) + size > bytes.size()) return false;
    names.push_back(std::move(name));
    entries.push_back({bytes.subspan(offset, size)});
  }

  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  // Sorting has put equal names side by side, so comparing neighbours finds a repeat.
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (names[order[i - 1]] == names[order[i]]) return false;
  }
  names_ = std::move(names);
  entries_ = std::move(entries);
  sorted_ = std::move(order);
  return true;
}

std::span<const std::uint8_t> ResourcePack::find(std::string_view name) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                             [&](std::size_t index, std::string_view key) { return names_[index] < key; });
  // lower_bound stops at the first name not less than the key, which may be a different name.
  if (it == sorted_.end() || names_[*it] != name) return {};
  return entries_[*it].bytes;
}

}  // namespace lumeno::platform
