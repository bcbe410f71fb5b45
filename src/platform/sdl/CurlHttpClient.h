#pragma once
// The form post on libcurl's multi interface, driven by the event loop: every
// turn the loop lets curl move its transfers on without waiting, and waits no
// longer than curl's own timeout allows. No extra thread (names are resolved
// by curl's own resolver in the background).

#include <map>
#include <memory>
#include <string>

#include "platform/HttpClient.h"
#include "platform/sdl/SdlLoop.h"

namespace lumeno::platform {

class CurlHttpClient : public HttpClient {
 public:
  struct Options {
    // A PEM file of certificate authorities to trust in place of the system's
    // bundle (tests with their own certificates); empty: the system's.
    std::string caFile;
  };

  explicit CurlHttpClient(SdlLoop& loop);
  CurlHttpClient(SdlLoop& loop, Options options);
  // Abandons the transfers in flight; their onDone never runs.
  ~CurlHttpClient() override;

  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Only https URLs are fetched (redirects are not followed); any other URL
  // fails. Certificates and host names are checked. onDone is posted to the
  // loop when the answer or the failure is known.
  void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                std::function<void(const HttpResponse&)> onDone) override;

  // Transfers started and not yet finished.
  int transfersInFlight() const { return static_cast<int>(transfers_.size()); }

 private:
  struct Transfer;

  double poll();  // the loop's turn hook
  void fail(std::function<void(const HttpResponse&)> onDone, const std::string& error);

  SdlLoop& loop_;
  Options options_;
  void* multi_ = nullptr;  // CURLM
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL easy handle
  SdlLoop::TurnHookId hook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumeno::platform
