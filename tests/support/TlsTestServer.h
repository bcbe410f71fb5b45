#pragma once
// A small HTTPS server for tests, on 127.0.0.1 and a free port, on its own
// thread. It records every request it reads and answers "/tolm/form_parse.php"
// with 200 (or the status set) and the body "ok=1", "/tolm/endless" with 200
// and a body of a gibibyte that it sends for as long as the client reads,
// any other path with 404.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace lumeno::testing {

class TlsTestServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
  };

  // Serves with the certificate and private key in the given PEM files.
  TlsTestServer(const std::string& certificateFile, const std::string& keyFile);
  ~TlsTestServer();

  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  // False when the server could not start; error() says why.
  bool ok() const { return listenFd_ >= 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }

  // Requests read so far, and TCP connections accepted so far (a refused
  // handshake counts as a connection but not as a request).
  std::vector<Request> requests() const;
  int connections() const { return connections_.load(); }
  // The status the form's path answers with from now on (200 at first).
  void setFormStatus(int status) { formStatus_ = status; }
  // Bytes of answers' bodies sent so far.
  long long bodyBytesSent() const { return bodyBytesSent_.load(); }

 private:
  void serve();
  void handle(int fd);

  SSL_CTX* context_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  std::string error_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<long long> bodyBytesSent_{0};
  std::atomic<int> formStatus_{200};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int unusedLocalPort();

// Accepts TCP connections on 127.0.0.1 (by the kernel's backlog) and never
// reads or answers: a server that hangs.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace lumeno::testing
