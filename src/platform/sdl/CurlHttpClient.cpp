#include "platform/sdl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "platform/Log.h"

namespace lumeno::platform {

namespace {

// The answer's body as it arrives.
struct Body {
  std::string text;
  bool cut = false;  // it passed MaxBodyBytes: the rest was refused
};

}  // namespace

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Body body;
  char error[CURL_ERROR_SIZE] = {};
  std::function<void(const HttpResponse&)> onDone;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

// Keeps at most MaxBodyBytes of the body. Past that it takes what still fits
// and refuses the rest, which ends the transfer (curl's write error), so a
// server that sends without end costs no more than the bound.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  const std::size_t room = HttpClient::MaxBodyBytes - body.text.size();
  if (bytes <= room) {
    body.text.append(data, bytes);
    return bytes;
  }
  body.text.append(data, room);
  body.cut = true;
  return 0;
}

bool isHttps(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// name=value pairs joined by "&", every name and value percent-encoded by curl
// (everything but letters, digits and "-._~").
std::string encodeForm(CURL* easy, const FormFields& fields) {
  std::string body;
  auto append = [&](const std::string& text) {
    if (text.empty()) return;
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (escaped) body += escaped;
    curl_free(escaped);
  };
  for (const auto& [name, value] : fields) {
    // Each pair adds at least its "=", so body is non-empty from the second pair on, even after an
    // empty name: a = "1 2" and b = "" give a=1%202&b=.
    if (!body.empty()) body += '&';
    append(name);
    body += '=';
    append(value);
  }
  return body;
}

}  // namespace

CurlHttpClient::CurlHttpClient(SdlLoop& loop) : CurlHttpClient(loop, Options{}) {}

CurlHttpClient::CurlHttpClient(SdlLoop& loop, Options options) : loop_(loop), options_(std::move(options)) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) debugLog("the HTTP client cannot start; form posts will fail");
  hook_ = loop_.addTurnHook([this] { return poll(); });
}

CurlHttpClient::~CurlHttpClient() {
  *alive_ = false;
  // The hook goes first, so that poll cannot run on a half-dismantled client. Curl wants easy
  // handles taken out of the multi handle before either is cleaned up.
  loop_.removeTurnHook(hook_);
  for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

// Posts the failure rather than calling onDone inside postForm. The lambda's own copy of alive_
// keeps the flag readable after the client is gone.
void CurlHttpClient::fail(std::function<void(const HttpResponse&)> onDone, const std::string& error) {
  HttpResponse response;
  response.error = error;
  loop_.post([alive = alive_, onDone = std::move(onDone), response] {
    if (*alive && onDone) onDone(response);
  });
}

void CurlHttpClient::postForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                              std::function<void(const HttpResponse&)> onDone) {
  if (!isHttps(url)) {
    fail(std::move(onDone), "only https addresses are allowed: " + url);
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!multi_ || !transfer->easy) {
    fail(std::move(onDone), "the HTTP client is not available");
    return;
  }
  CURL* easy = transfer->easy;
  transfer->onDone = std::move(onDone);
  const std::string body = encodeForm(easy, fields);
  // An "Expect: 100-continue" round trip would only add delay.
  transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  // Curl reads 0 as no time limit, so the value is held between 1 ms and one day: 2.5 s gives
  // 2500, 0.0001 s rounds up to 1, and zero, negative or non-finite values also end at 1.
  const double ms = std::isfinite(timeoutSeconds) ? std::ceil(timeoutSeconds * 1000.0) : 0.0;
  const long timeoutMs = static_cast<long>(std::clamp(ms, 1.0, 24.0 * 3600 * 1000));
  const std::string agent = std::string("Lumeno/") + build::AppVersion;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  // The size must be set first, as COPYPOSTFIELDS copies that many bytes; a copy is needed because
  // body ends with this method.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  // CURLOPT_NOSIGNAL stays off: then curl ignores SIGPIPE while it works, so
  // a server that closes the connection mid-write cannot end the app. (Names
  // resolve on curl's resolver thread, so no alarm signal is involved.)
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    fail(std::move(transfer->onDone), "the form post cannot start");
    return;
  }
  transfers_[easy] = std::move(transfer);
}

double CurlHttpClient::poll() {
  if (transfers_.empty()) return -1;
  int running = 0;
  curl_multi_perform(multi_, &running);

  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(message->easy_handle);
    if (it == transfers_.end()) continue;
    Transfer& transfer = *it->second;
    HttpResponse response;
    const bool cut = transfer.body.cut;
    if (message->data.result == CURLE_OK || (message->data.result == CURLE_WRITE_ERROR && cut)) {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      response.ok = true;
      response.status = static_cast<int>(status);
      response.body = std::move(transfer.body.text);
      response.bodyCut = cut;
      if (cut)
        debugLog("the answer to a form post (status " + std::to_string(status) + ") was longer than " +
                 std::to_string(MaxBodyBytes / 1024) + " KiB; the rest was not read");
    } else {
      response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(message->data.result);
    }
    // Answers are posted, so they arrive on a later turn than postForm even
    // when curl finishes in the turn that started the transfer.
    loop_.post([alive = alive_, onDone = std::move(transfer.onDone), response = std::move(response)] {
      if (*alive && onDone) onDone(response);
    });
    curl_multi_remove_handle(multi_, transfer.easy);
    transfers_.erase(it);
  }

  if (transfers_.empty()) return -1;
  long waitMs = -1;
  curl_multi_timeout(multi_, &waitMs);
  return waitMs < 0 ? -1 : waitMs / 1000.0;
}

}  // namespace lumeno::platform
