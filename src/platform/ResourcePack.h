#pragma once
// Reading a pack of named files (the pictures built into the app).
//
// Format, all numbers little-endian:
//   8 bytes  magic "LMNPACK1"
//   u32      entry count N
//   N index records: u16 name length L (1..1024), L bytes of name (UTF-8),
//            u32 offset of the entry's bytes from the start of the pack,
//            u32 size of the entry's bytes
//   the entries' bytes.
// Names are unique and every entry lies wholly inside the pack. The writer is
// assets/pictures/pack.py; the build checks every pack it builds in with
// assets/pictures/check_pack.py, and this reader still takes a damaged one
// entry by entry, so that one bad entry costs that entry alone.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

class ResourcePack {
 public:
  ResourcePack() = default;

  // Reads the index of `bytes`, record by record. Returns true when the whole
  // pack is well-formed. Otherwise it keeps every entry that is whole (its
  // index record read, its bytes inside the pack, its name not taken by an
  // earlier entry) and problems() says what was left out: an entry whose
  // bytes run past the end, a repeated name, or the rest of an index that is
  // cut short or has a bad name length. With the wrong magic, or no entry
  // count, nothing is kept. Nothing outside `bytes` is read. The pack keeps
  // views into `bytes`, which must outlive it (built-in bytes live as long as
  // the program).
  bool load(std::span<const std::uint8_t> bytes);

  // What the last load() left out, one line each; empty after a whole pack.
  const std::vector<std::string>& problems() const { return problems_; }

  // The bytes of the entry called `name`; empty when there is none.
  std::span<const std::uint8_t> find(std::string_view name) const;

  // The entry names in pack order.
  const std::vector<std::string>& names() const { return names_; }

  std::size_t size() const { return names_.size(); }

 private:
  struct Entry {
    std::span<const std::uint8_t> bytes;
  };
  std::vector<std::string> names_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> sorted_;   // entry indexes ordered by name, for lookup
  std::vector<std::string> problems_;
};

}  // namespace lumeno::platform
