/*
 * Keeps files, storage, decodes, form posts and system facts in plain members that a test fills
 * beforehand and inspects afterwards. Picture decodes report through the scheduler, so their
 * callbacks wait for a turn, while a form post keeps its callback until the test answers it by
 * index. Storage failures come from switches the test sets.
 */
#include "platform/testing/FakeServices.h"

#include <utility>

#include "platform/Log.h"

namespace lumeno::platform::testing {

std::optional<std::vector<std::uint8_t>> FakeFiles::readInstallFile(const std::string& path) {
  reads.push_back(path);
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool FakeFiles::folderExists(const std::string& folder) const {
  for (const auto& [path, bytes] : files)
    if (path.starts_with(folder)) return true;
  return false;
}

void FakeFiles::add(const std::string& path, const std::string& content) {
  files[path] = std::vector<std::uint8_t>(content.begin(), content.end());
}

namespace {
bool isBad(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() || (bytes.size() >= 3 && bytes[0] == 'B' && bytes[1] == 'A' && bytes[2] == 'D');
}
}  // namespace

void FakeImageDecoder::decode(std::vector<std::uint8_t> bytes, std::function<void(std::shared_ptr<Picture>)> onReady,
                              std::function<void(const std::string& error)> onError) {
  ++inFlight;
  // The task captures `this`, so the decoder must still exist when the scheduler runs it.
  scheduler_.post([this, bytes = std::move(bytes), onReady = std::move(onReady), onError = std::move(onError)] {
    // The count and the request record are both updated before a callback runs, so a callback that
    // inspects the decoder finds this decode finished.
    --inFlight;
    if (isBad(bytes)) {
      requests.push_back(Request{bytes, nullptr});
      if (onError) onError("cannot decode");
      return;
    }
    auto picture = std::make_shared<Picture>(4, 4);
    requests.push_back(Request{bytes, picture});
    if (onReady) onReady(picture);
  });
}

std::shared_ptr<Picture> FakeImageDecoder::decodeNow(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  return std::make_shared<Picture>(8, 8);
}

Storage::FileText MemoryStorage::readFile(const std::string& name, std::size_t limit) {
  FileText file;
  auto it = files.find(name);
  if (it == files.end()) return file;
  // Reached only for a name in `files`; one listed in `unreadable` alone counts as absent. A text
  // of exactly `limit` bytes is still read.
  if (unreadable.count(name) != 0) {
    file.outcome = FileText::Outcome::Failed;
    file.error = unreadableReason;
  } else if (it->second.size() > limit) {
    file.outcome = FileText::Outcome::Failed;
    file.error = "it is larger than " + std::to_string(limit / 1024) + " KiB";
  } else {
    file.outcome = FileText::Outcome::Read;
    file.text = it->second;
  }
  return file;
}

bool MemoryStorage::writeFile(const std::string& name, const std::string& text, std::string& error) {
  ++writes;
  if (failWrites) {
    error = failReason;
    return false;
  }
  files[name] = text;
  // New content makes the name readable again.
  unreadable.erase(name);
  return true;
}

std::optional<std::string> MemoryStorage::setAsideFile(const std::string& name, std::string& error) {
  // A folder that cannot be written cannot rename either.
  if (failWrites) {
    error = failReason;
    return std::nullopt;
  }
  auto it = files.find(name);
  if (it == files.end()) {
    error = "No such file or directory";
    return std::nullopt;
  }
  // Takes the first free name: for `a` it tries `a.damaged`, then `a.damaged-2`, then
  // `a.damaged-3`, so an earlier copy is not overwritten.
  for (int n = 1;; ++n) {
    const std::string aside = name + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (files.count(aside) != 0) continue;
    files[aside] = it->second;
    // The unreadable state moves along with the content.
    if (unreadable.erase(name) != 0) unreadable.insert(aside);
    files.erase(name);
    return aside;
  }
}

bool MemoryStorage::removeFile(const std::string& name, std::string& error) {
  if (failWrites) {
    error = failReason;
    return false;
  }
  // Erasing an absent name does nothing, so removing a missing file also succeeds.
  files.erase(name);
  unreadable.erase(name);
  return true;
}

void FakeHttpClient::postForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                              std::function<void(const HttpResponse&)> onDone) {
  requests.push_back(Request{url, fields, timeoutSeconds, std::move(onDone)});
}

void FakeHttpClient::respond(std::size_t index, const HttpResponse& response) {
  if (index >= requests.size() || !requests[index].onDone) return;
  // The callback is taken out of the list and cleared before it runs: it may post another form,
  // which can reallocate `requests`, and a second answer to the same index must do nothing.
  auto callback = std::move(requests[index].onDone);
  requests[index].onDone = nullptr;
  callback(response);
}

bool FakeSystemServices::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  return true;
}

double FakeSystemServices::random() {
  if (!randomValues.empty()) {
    double v = randomValues.front();
    randomValues.pop_front();
    return v;
  }
  // xorshift64*, fixed seed: repeatable from run to run.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // The top 53 bits of the product, divided by 2 to the 53rd, give a value from 0 up to but not
  // including 1. Queued values are returned unchanged.
  unsigned long long r = state_ * 2685821657736338717ULL;
  return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace lumeno::platform::testing
