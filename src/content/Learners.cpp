/*
 * Keeps the list of learners and the open record of the one learning now, and keeps the two in
 * step. The list has learner 1 first and ids ascending, so current_ = 0 means learner 1 and the
 * last entry has the highest id. A change to the list is saved first and undone in memory if that
 * fails; only then is the learner's own record touched. The constructor opens a record object
 * without reading it, so load() comes before any other use.
 */
#include "content/Learners.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "content/ProgressRecord.h"
#include "content/ReadingChoice.h"
#include "platform/Log.h"

namespace lumeno {

namespace {

constexpr std::string_view Magic = "lumeno-learners";
constexpr int ListVersion = 1;

// The cast matters: std::tolower is undefined for negative values, which the bytes of UTF-8
// letters have where char is signed.
std::string lowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The learners of a list's text, or why it cannot be read.
std::optional<std::vector<Learners::Learner>> parseList(std::string_view text, std::string& why) {
  const auto lines = ProgressRecord::lines(text);
  // The whole first line has to match, so a list with another version number is refused just like
  // a foreign file.
  if (lines.empty() || lines[0] != std::string(Magic) + " " + std::to_string(ListVersion)) {
    why = lines.empty() || lines[0].empty() ? "it is empty" : "line 1: it is no list of learners of this version";
    return std::nullopt;
  }
  std::vector<Learners::Learner> list;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (line == "end") {
      // At most one empty line may follow "end"; anything more makes the list unreadable.
      if (i + 1 < lines.size() && !(i + 2 == lines.size() && lines[i + 1].empty())) {
        why = where + "text after the end";
        return std::nullopt;
      }
      // Ids only ascend, so looking at the first entry is enough to know whether learner 1 is
      // there.
      if (list.empty() || list.front().id != 1) {
        why = "learner 1 is missing";
        return std::nullopt;
      }
      return list;
    }
    if (!line.starts_with("learner ")) {
      why = where + "unknown line";
      return std::nullopt;
    }
    // Skips the 8 characters of "learner ". For "learner 2 Noam" the rest is "2 Noam", the id text
    // "2" and the name "Noam"; without a space the whole rest is the id.
    const std::string_view rest = line.substr(8);
    const std::size_t space = rest.find(' ');
    const std::string_view idText = rest.substr(0, space);
    int id = 0;
    // from_chars stops at the first character that is no digit, so "2x" gives 2 with `end` short
    // of the text's end; the comparison below refuses it. An id not above the one before is
    // refused too, which rules out duplicates.
    const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || error != std::errc() || end != idText.data() + idText.size() || id < 1 ||
        id > Learners::MaxLearners || (!list.empty() && id <= list.back().id)) {
      why = where + "no learner number in order";
      return std::nullopt;
    }
    Learners::Learner learner{id, ""};
    if (space != std::string_view::npos) {
      const auto name = ProgressRecord::unescape(rest.substr(space + 1));
      if (!name) {
        why = where + "no name";
        return std::nullopt;
      }
      learner.name = *name;
    } else if (id != 1) {
      why = where + "learner " + std::to_string(id) + " has no name";
      return std::nullopt;
    }
    list.push_back(std::move(learner));
  }
  why = "it has no end line: it was cut short";
  return std::nullopt;
}

}  // namespace

Learners::Learners(platform::Storage& storage, platform::SystemServices& system)
    : storage_(storage), system_(system),
      progress_(std::make_unique<LearnerProgress>(storage, system, progressFile(1))) {}

std::string Learners::progressFile(int id) {
  return id <= 1 ? std::string("progress.txt") : "progress-" + std::to_string(id) + ".txt";
}

std::string Learners::readingFile(int id) {
  return id <= 1 ? std::string(ReadingChoice::FileName) : "dialect-" + std::to_string(id) + ".ini";
}

std::string Learners::shownName(const Learner& learner) {
  return learner.name.empty() ? "Learner " + std::to_string(learner.id) : learner.name;
}

std::string Learners::trimmed(const std::string& name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // At least one character is no blank here, so the second search succeeds too. For "  Dana "
  // first is 2 and the last is 5, giving a length of 4.
  return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// ---- The list ----

void Learners::load() {
  // Starts from learner 1 alone, so the list is never empty: readList replaces it only with a
  // complete list, and rebuildFromRecords only adds to it.
  list_ = {Learner{}};
  current_ = 0;
  if (!readList()) rebuildFromRecords();
  progress_ = std::make_unique<LearnerProgress>(storage_, system_, progressFile(1));
  progress_->load();
  // A list made again takes learner 1's name from their record.
  if (list_[0].name.empty()) list_[0].name = progress_->record().learner;
}

bool Learners::readList() {
  const auto text = storage_.read(FileName);
  if (!text) return false;  // none, or one that cannot be read (held, and said)
  std::string why;
  if (auto list = parseList(*text, why)) {
    list_ = std::move(*list);
    return true;
  }
  // The storage sets the list aside and says so; while it cannot, it holds
  // it, and the next save tries again before it writes.
  storage_.setAside(FileName, why + "; the learners are found again from their records");
  return false;
}

void Learners::rebuildFromRecords() {
  for (int id = 2; id <= MaxLearners; ++id) {
    const auto text = storage_.read(progressFile(id), LearnerProgress::MaxFileBytes);
    if (!text) continue;
    const ProgressParse parsed = ProgressRecord::parse(*text);
    std::string name = parsed.record ? parsed.record->learner : "";
    if (name.empty()) name = "Learner " + std::to_string(id);
    list_.push_back(Learner{id, name});
  }
  // With learner 1 alone there is nothing to restore, and no list is written.
  if (list_.size() > 1) save();
}

bool Learners::save() {
  std::string text = std::string(Magic) + " " + std::to_string(ListVersion) + "\n";
  for (const Learner& l : list_)
    text += "learner " + std::to_string(l.id) + (l.name.empty() ? "" : " " + ProgressRecord::escape(l.name)) + "\n";
  text += "end\n";
  // Adding or naming a learner is the learner's own change.
  return storage_.save(FileName, text, platform::Storage::IfHeld::SetAside);
}

// ---- Adding and naming ----

std::string Learners::problemWith(const std::string& name, int except) const {
  // All checks look at the trimmed name, the form that add and rename store. The first problem
  // found is the one reported.
  const std::string t = trimmed(name);
  if (t.empty()) return "Type the learner's name first.";
  if (t.size() > MaxNameBytes) return "That name is too long: " + std::to_string(MaxNameBytes) + " letters at most.";
  // Compared as unsigned, because where char is signed the bytes of UTF-8 letters would be
  // negative and pass for control characters.
  if (std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return "A name is one line of letters.";
  // No learner has id 0, so 0 stands for a new learner; only then does the limit apply.
  if (except == 0 && static_cast<int>(list_.size()) >= MaxLearners)
    return "There are " + std::to_string(MaxLearners) + " learners already.";
  // Compares with the shown name, so while learner 1 is unnamed nobody else can be called "Learner
  // 1".
  for (const Learner& l : list_)
    if (l.id != except && sameName(shownName(l), t))
      return "There is a learner called " + shownName(l) + " already.";
  return "";
}

bool Learners::sameName(const std::string& a, const std::string& b) {
  return lowerAscii(trimmed(a)) == lowerAscii(trimmed(b));
}

std::optional<int> Learners::add(const std::string& name) {
  if (!problemWith(name).empty()) return std::nullopt;
  const Learner learner{list_.back().id + 1, trimmed(name)};
  list_.push_back(learner);
  if (!save()) {
    // Takes the learner out again so that memory matches the file; no record has been written yet.
    list_.pop_back();
    return std::nullopt;
  }
  // A separate object for the new learner's file; the record of the learner learning now stays
  // open and unchanged.
  LearnerProgress record(storage_, system_, progressFile(learner.id));
  record.load();
  record.setLearnerName(learner.name);
  return learner.id;
}

bool Learners::rename(int id, const std::string& name) {
  const auto it = std::find_if(list_.begin(), list_.end(), [id](const Learner& l) { return l.id == id; });
  if (it == list_.end()) return false;
  if (!problemWith(name, id).empty()) return false;
  // Kept to put the old name back if the list cannot be saved.
  const Learner before = *it;
  it->name = trimmed(name);
  if (!save()) {
    *it = before;
    return false;
  }
  // The current learner's record is already open in progress_ and has to be renamed there. A
  // second object would write the name to the file, and the next save from progress_ would put the
  // old one back.
  if (current().id == id) {
    progress_->setLearnerName(it->name);
  } else {
    LearnerProgress record(storage_, system_, progressFile(id));
    // Naming saves the whole record, so it must be read first; otherwise an empty one would
    // replace this learner's progress.
    record.load();
    record.setLearnerName(it->name);
  }
  return true;
}

bool Learners::choose(int id) {
  const auto it = std::find_if(list_.begin(), list_.end(), [id](const Learner& l) { return l.id == id; });
  if (it == list_.end()) return false;
  current_ = static_cast<std::size_t>(it - list_.begin());
  // The old object is destroyed here, along with any quiz, table or word still under way, and a
  // reference taken earlier from progress() is no longer valid. Fetch it again after choosing.
  progress_ = std::make_unique<LearnerProgress>(storage_, system_, progressFile(id));
  progress_->load();
  return true;
}

}  // namespace lumeno
