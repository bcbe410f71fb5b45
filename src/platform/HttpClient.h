#pragma once
// A URL-encoded form POST over https, answered on the event loop.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumeno::platform {

struct HttpResponse {
  bool ok = false;       // true when an HTTP answer arrived (any status)
  int status = 0;        // the HTTP status code, 0 when no answer arrived
  std::string body;      // the answer's body, at most HttpClient::MaxBodyBytes of it
  bool bodyCut = false;  // the body was longer: only its start is here, the rest was not read
  std::string error;     // why no answer arrived (connection, certificate, time limit)
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  // A form's answer is a status and a line or two: a longer body is cut
  // here, and the client stops reading it (one log line says so).
  static constexpr std::size_t MaxBodyBytes = 16 * 1024;

  virtual ~HttpClient() = default;

  // POSTs `fields` as application/x-www-form-urlencoded (every name and value
  // URL-encoded) to `url`. Certificates are checked. Never blocks: onDone runs
  // on the loop on a later turn, with ok false on any failure, also when the
  // whole exchange took longer than `timeoutSeconds`.
  virtual void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                        std::function<void(const HttpResponse&)> onDone) = 0;
};

}  // namespace lumeno::platform
