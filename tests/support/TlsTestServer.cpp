#include "support/TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace lumeno::testing {

namespace {

// A TCP socket bound to 127.0.0.1 on a free port, listening when `backlog` > 0.
int bindLocal(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (backlog > 0 && ::listen(fd, backlog) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

std::string lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which bytes above 127 can become as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string opensslError() {
  char text[256] = {};
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  return text;
}

}  // namespace

TlsTestServer::TlsTestServer(const std::string& certificateFile, const std::string& keyFile) {
  context_ = SSL_CTX_new(TLS_server_method());
  if (!context_ || SSL_CTX_use_certificate_chain_file(context_, certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    error_ = "TLS set-up failed: " + opensslError();
    // Returning before the bind leaves listenFd_ at -1, which is how ok() reports the failure.
    return;
  }
  listenFd_ = bindLocal(16, port_);
  if (listenFd_ < 0) {
    error_ = "cannot listen on 127.0.0.1";
    return;
  }
  // Started last, because serve() uses the context and the listening socket at once.
  thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
  // The flag must come before the join, and the join before the releases, since the thread uses
  // both the socket and the context until it ends. After a failed start there is no thread to
  // join.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (context_) SSL_CTX_free(context_);
}

std::vector<TlsTestServer::Request> TlsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TlsTestServer::serve() {
  // A client that hangs up mid-handshake must give EPIPE here, not a SIGPIPE
  // that ends the test. Blocked on this thread only, so the client under
  // test gets no such help.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  while (!stopping_) {
    pollfd waiting{listenFd_, POLLIN, 0};
    // The 50 ms limit brings an idle server back to the stop flag; waiting without one would hang
    // the destructor's join.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    // A client that stalls must not hold the server for long.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    handle(fd);
    ::close(fd);
  }
}

void TlsTestServer::handle(int fd) {
  SSL* ssl = SSL_new(context_);
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) != 1) {  // the client refused the certificate, or spoke no TLS
    SSL_free(ssl);
    return;
  }
  std::string data;
  char buffer[4096];
  std::size_t headerEnd = std::string::npos;
  std::size_t contentLength = 0;
  Request request;
  for (;;) {
    // The 4 is the blank-line mark \r\n\r\n. A head of 100 bytes with a content length of 5 is
    // complete at 109 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    // Ends on a closed connection, an error or the two-second socket limit. If the head had
    // arrived by then, the request is still recorded, with whatever part of its body came.
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    // Searches everything received so far, so a mark split between two reads is found. The head is
    // parsed once, when the mark first appears.
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = data.substr(0, headerEnd);
      const std::size_t firstSpace = head.find(' ');
      const std::size_t secondSpace = head.find(' ', firstSpace + 1);
      request.method = head.substr(0, firstSpace);
      request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
      // `line` is the position of the line end before a header, so starting at the first one skips
      // the request line. The last header has no line end within `head` and runs to its end.
      std::size_t line = head.find("\r\n");
      while (line != std::string::npos) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string header = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos) {
          const std::string name = lower(header.substr(0, colon));
          std::string value = header.substr(colon + 1);
          value.erase(0, value.find_first_not_of(' '));
          if (name == "content-length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
          if (name == "content-type") request.contentType = value;
        }
        line = next;
      }
    }
  }
  if (headerEnd != std::string::npos) {
    request.body = data.substr(headerEnd + 4, contentLength);
    const bool known = request.path == "/tolm/form_parse.php";
    const bool endless = request.path == "/tolm/endless";
    {
      // Recorded before the answer is sent, so a client that has its answer can count on finding
      // its request in requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    if (endless) {
      constexpr long long Gibibyte = 1ll << 30;
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(Gibibyte) + "\r\nConnection: close\r\n\r\n";
      SSL_write(ssl, head.data(), static_cast<int>(head.size()));
      const std::string piece(64 * 1024, 'x');
      // The pieces divide the gibibyte evenly, 16384 of 64 KiB. A client that stops reading ends
      // the loop through a failed write, and the destructor ends it through the flag.
      for (long long sent = 0; sent < Gibibyte && !stopping_; sent += static_cast<long long>(piece.size())) {
        if (SSL_write(ssl, piece.data(), static_cast<int>(piece.size())) <= 0) break;
        bodyBytesSent_ += static_cast<long long>(piece.size());
      }
    } else {
      const int status = known ? formStatus_.load() : 404;
      const std::string body = known ? "ok=1" : "missing=1";
      const std::string answer = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not OK") +
                                 "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
      bodyBytesSent_ += static_cast<long long>(body.size());
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

int unusedLocalPort() {
  int port = 0;
  // With a backlog of 0 the socket is bound but never listens, so the port is known to be free and
  // is released again at once.
  const int fd = bindLocal(0, port);
  if (fd < 0) return -1;
  ::close(fd);
  return port;
}

SilentServer::SilentServer() { fd_ = bindLocal(8, port_); }

SilentServer::~SilentServer() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lumeno::testing
