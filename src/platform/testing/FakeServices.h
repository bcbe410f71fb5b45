#pragma once
// Small test backends: install files, picture decoding, private storage, the
// form post, operating-system facts and the window. Each records what it was
// asked and lets the test answer.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/ImageDecoder.h"
#include "platform/Storage.h"
#include "platform/SystemServices.h"
#include "platform/Window.h"
#include "platform/testing/FakeScheduler.h"

namespace lumeno::platform::testing {

class FakeFiles : public Files {
 public:
  std::optional<std::vector<std::uint8_t>> readInstallFile(const std::string& path) override;
  // A folder exists when some file that was added lies in it.
  bool folderExists(const std::string& folder) const override;
  std::string installFolder() const override { return "/install/"; }

  void add(const std::string& path, const std::string& content);
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::string> reads;  // every path asked for, in order
};

// Decodes on the next turn. A request whose bytes begin with "BAD" (or are
// empty) fails; any other gives a new 4 x 4 picture, recorded with its bytes.
class FakeImageDecoder : public ImageDecoder {
 public:
  explicit FakeImageDecoder(FakeScheduler& scheduler) : scheduler_(scheduler) {}

  void decode(std::vector<std::uint8_t> bytes, std::function<void(std::shared_ptr<Picture>)> onReady,
              std::function<void(const std::string& error)> onError) override;
  std::shared_ptr<Picture> decodeNow(std::span<const std::uint8_t> bytes) override;

  struct Request {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<Picture> picture;  // nullptr when it failed
  };
  std::vector<Request> requests;
  // Decodes that have been started but not yet reported.
  int inFlight = 0;

 private:
  FakeScheduler& scheduler_;
};

// Files in memory, by name. A file named in `unreadable` exists but cannot be
// read (with `unreadableReason`); writes, setting a file aside and removing
// one fail while `failWrites` is set, with `failReason`. The rules of
// holding, setting aside and logging are the storage's own (Storage), as
// with the real folder.
class MemoryStorage : public Storage {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> unreadable;
  std::string unreadableReason = "Permission denied";
  bool failWrites = false;
  std::string failReason = "No space left on device";
  int writes = 0;  // writes tried, failed ones included

 protected:
  FileText readFile(const std::string& name, std::size_t limit) override;
  bool writeFile(const std::string& name, const std::string& text, std::string& error) override;
  std::optional<std::string> setAsideFile(const std::string& name, std::string& error) override;
  bool removeFile(const std::string& name, std::string& error) override;
  std::string place() const override { return "the private storage folder"; }
};

class FakeHttpClient : public HttpClient {
 public:
  void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                std::function<void(const HttpResponse&)> onDone) override;

  struct Request {
    std::string url;
    FormFields fields;
    double timeoutSeconds = 0;
    std::function<void(const HttpResponse&)> onDone;
  };
  std::vector<Request> requests;
  // Answers request `index` now.
  void respond(std::size_t index, const HttpResponse& response);
};

class FakeSystemServices : public SystemServices {
 public:
  std::string osName() const override { return osNameValue; }
  std::string osVersion() const override { return osVersionValue; }
  std::string appVersion() const override { return appVersionValue; }
  bool openUrl(const std::string& url) override;
  void quitApp() override { ++quitRequests; }
  // Returns the queued values first, then a fixed pseudo-random sequence.
  double random() override;
  int localClockSeconds() const override { return clockSeconds; }
  void giveBackFreeMemory() override { ++freeMemoryGivenBack; }
  // The test moves them on itself.
  double steadySeconds() const override { return steadyNow; }
  std::string localDateTime() const override { return dateTimeNow; }

  std::string osNameValue = "TestOS";
  std::string osVersionValue = "1.0";
  std::string appVersionValue = "1.0.0";
  std::vector<std::string> openedUrls;
  int quitRequests = 0;
  std::deque<double> randomValues;
  int clockSeconds = 0;
  int freeMemoryGivenBack = 0;
  double steadyNow = 0;
  std::string dateTimeNow = "2027-01-04T09:30";

 private:
  unsigned long long state_ = 0x2545F4914F6CDD1DULL;
};

class FakeWindow : public Window {
 public:
  int width() const override { return widthValue; }
  int height() const override { return heightValue; }
  bool isDrawable() const override { return drawable && widthValue > 0 && heightValue > 0; }
  void startTextInput() override { textInput = true; }
  void stopTextInput() override { textInput = false; }
  std::string clipboardText() const override { return clipboard; }
  void setClipboardText(const std::string& utf8) override { clipboard = utf8; }

  int widthValue = 800;
  int heightValue = 480;
  bool drawable = true;
  bool textInput = false;
  std::string clipboard;
};

}  // namespace lumeno::platform::testing
