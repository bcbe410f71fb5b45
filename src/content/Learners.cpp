#include "content/Learners.h"

#include "content/ReadingChoice.h"

namespace lumeno {

Learners::Learners(platform::Storage& storage, platform::SystemServices& system)
    : storage_(storage), system_(system), progress_(storage, system, progressFile(1)) {}

void Learners::load() { progress_.load(); }

std::string Learners::progressFile(int id) {
  return id <= 1 ? std::string("progress.txt") : "progress-" + std::to_string(id) + ".txt";
}

std::string Learners::readingFile(int id) {
  return id <= 1 ? std::string(ReadingChoice::FileName) : "dialect-" + std::to_string(id) + ".ini";
}

}  // namespace lumeno
