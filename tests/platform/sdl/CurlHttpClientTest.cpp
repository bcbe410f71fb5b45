// The form post over https against a local server that this test starts, with
// a self-signed certificate (made at build time) that only these clients trust.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/CurlHttpClient.h"
#include "support/SdlLoopHarness.h"
#include "support/TlsTestServer.h"

using lumeno::platform::CurlHttpClient;
using lumeno::platform::FormFields;
using lumeno::platform::HttpResponse;
using lumeno::testing::SdlLoopHarness;
using lumeno::testing::SilentServer;
using lumeno::testing::steadySeconds;
using lumeno::testing::TlsTestServer;

namespace {

// File names are appended to this directly, so the macro's value has to end with a path separator.
const std::string Fixtures = LUMENO_TEST_FIXTURES;
const std::string FormPath = "/tolm/form_parse.php";

// Each test builds its own client on the fixture's loop. As a local of the test body, the client
// is gone before the server and then the loop are destroyed, in reverse order of declaration.
class CurlPost : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body, so no test runs without a loop or a server.
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.error();
    ASSERT_TRUE(server.ok()) << server.error();
  }

  std::string url(const std::string& host, int port, const std::string& path = FormPath) {
    return "https://" + host + ":" + std::to_string(port) + path;
  }

  // Posts and runs the loop until the answer arrives; checks it comes on the
  // loop's thread and not inside postForm.
  HttpResponse post(CurlHttpClient& client, const std::string& to, const FormFields& fields, double timeout = 5) {
    // The optional tells "no answer yet" apart from an answer that reports a failure.
    std::optional<HttpResponse> answer;
    std::thread::id answeredOn;
    client.postForm(to, fields, timeout, [&](const HttpResponse& r) {
      answer = r;
      answeredOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(answer) << "never inside postForm";
    // The wait outlasts the client's own limit by five seconds, so an exchange that times out
    // still arrives here as an answer.
    EXPECT_TRUE(h.runUntil([&] { return answer.has_value(); }, timeout + 5)) << "no answer";
    // Without an answer the id is still the default one, which equals no running thread, so this
    // check fails as well.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    return answer.value_or(HttpResponse{});
  }

  // The certificate is self-signed, so the server's own certificate file doubles as the list of
  // authorities to trust.
  CurlHttpClient::Options trusting() {
    CurlHttpClient::Options options;
    options.caFile = Fixtures + "server-cert.pem";
    return options;
  }

  SdlLoopHarness h;
  TlsTestServer server{Fixtures + "server-cert.pem", Fixtures + "server-key.pem"};
};

TEST_F(CurlPost, TheServerReceivesEveryNameAndValueUrlEncoded) {
  CurlHttpClient client(h.loop, trusting());
  // The body is compared as one string, so the order of the fields counts too. The fifth name
  // holds both separators: unescaped, "a=b&c" would split into two pairs.
  const FormFields fields = {
      {"userName", "Ada Lovelace"},
      {"userEmail", "ada+news@example.com"},
      {"userMsg", ""},
      {"userCountry", "C\xC3\xB4te d'Ivoire"},  // o with circumflex, in UTF-8
      {"a=b&c", "1+1=2 & 50%"},
      {"\xD7\xA9\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // Hebrew: shem = shalom
      {"safe", "AZaz09-._~"},
  };
  // Everything but letters, digits and -._~ as %XX of its UTF-8 bytes.
  const std::string expected =
      "userName=Ada%20Lovelace"
      "&userEmail=ada%2Bnews%40example.com"
      "&userMsg="
      "&userCountry=C%C3%B4te%20d%27Ivoire"
      "&a%3Db%26c=1%2B1%3D2%20%26%2050%25"
      "&%D7%A9%D7%9D=%D7%A9%D7%9C%D7%95%D7%9D"
      "&safe=AZaz09-._~";
  const HttpResponse answer = post(client, url("127.0.0.1", server.port()), fields);
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "ok=1");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, FormPath);
  EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].body, expected);
  // By the time the answer has been delivered, the client must no longer count its transfer.
  EXPECT_EQ(client.transfersInFlight(), 0);
}

// Here `ok` means that the exchange completed, whatever the status. A path other than FormPath
// gets a 404.
TEST_F(CurlPost, AnHttpErrorStatusIsStillAnAnswer) {
  CurlHttpClient client(h.loop, trusting());
  const HttpResponse answer = post(client, url("127.0.0.1", server.port(), "/elsewhere"), {{"a", "b"}});
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.status, 404);
}

// A server that answers with a body without end: the client keeps the first
// MaxBodyBytes, stops reading there (the server gets to send little more than
// curl's buffers hold), and still has the status. One log line says so.
TEST_F(CurlPost, AnAnswerBodyIsCutAtItsBound) {
  std::vector<std::string> log;
  lumeno::platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  CurlHttpClient client(h.loop, trusting());
  const HttpResponse answer = post(client, url("127.0.0.1", server.port(), "/tolm/endless"), {{"a", "b"}}, 20);
  lumeno::platform::setLogSink({});
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.status, 200);
  EXPECT_TRUE(answer.bodyCut);
  EXPECT_EQ(answer.body, std::string(CurlHttpClient::MaxBodyBytes, 'x'));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("longer than 16 KiB; the rest was not read"), std::string::npos) << log[0];
  EXPECT_LT(server.bodyBytesSent(), 64ll << 20) << "the client read on past its bound";
  EXPECT_EQ(client.transfersInFlight(), 0);
  // A short body is whole, and not cut.
  const HttpResponse small = post(client, url("127.0.0.1", server.port()), {{"a", "b"}});
  EXPECT_EQ(small.body, "ok=1");
  EXPECT_FALSE(small.bodyCut);
}

// A certificate the client does not trust, or one for another name, ends the
// exchange before anything is sent.
TEST_F(CurlPost, AnUntrustedOrMismatchedCertificateIsAFailure) {
  struct Case {
    const char* what;
    bool trustTheTestCertificate;
    const char* host;
  };
  for (const Case& c : {Case{"self-signed, trusted only by the system's list", false, "127.0.0.1"},
                        Case{"trusted, but issued for 127.0.0.1 only", true, "localhost"}}) {
    SCOPED_TRACE(c.what);
    CurlHttpClient client(h.loop, c.trustTheTestCertificate ? trusting() : CurlHttpClient::Options{});
    const HttpResponse answer = post(client, url(c.host, server.port()), {{"userName", "x"}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.empty());
  }
  // Requests are counted rather than connections, because the client has to connect before it can
  // see the certificate.
  EXPECT_TRUE(server.requests().empty()) << "the form went out over a connection that was not trusted";
}

TEST_F(CurlPost, OnlyHttpsIsUsed) {
  CurlHttpClient client(h.loop, trusting());
  const std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + FormPath;
  const HttpResponse answer = post(client, plain, {{"userName", "x"}});
  EXPECT_FALSE(answer.ok);
  EXPECT_FALSE(answer.error.empty());
  // Leaves time for a late connection to show up before the count is read.
  h.runFor(0.1);
  EXPECT_EQ(server.connections(), 0);
}

// A port where nothing listens fails at once; a server that never answers
// fails at the time limit. Either way the loop keeps drawing frames meanwhile.
TEST_F(CurlPost, AnUnreachableOrSilentServerIsAFailureWhileTheLoopTicks) {
  SilentServer silent;
  ASSERT_TRUE(silent.ok());
  struct Case {
    const char* what;
    int port;
    double timeout;
    // Lower bound on the time taken. The silent case allows 0.95 s for a limit of 1 s, leaving a
    // little slack for timer rounding.
    double atLeast;
  };
  for (const Case& c : {Case{"nothing listens", lumeno::testing::unusedLocalPort(), 5.0, 0.0},
                        Case{"accepts and never answers", silent.port(), 1.0, 0.95}}) {
    SCOPED_TRACE(c.what);
    CurlHttpClient client(h.loop, trusting());
    const long framesBefore = h.listener.frames;
    const double start = steadySeconds();
    const HttpResponse answer = post(client, url("127.0.0.1", c.port), {{"userName", "x"}}, c.timeout);
    const double elapsed = steadySeconds() - start;
    const long frames = h.listener.frames - framesBefore;
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_GE(elapsed, c.atLeast);
    EXPECT_LT(elapsed, c.timeout + 1.0);
    // Expects 80 % of 60 frames a second, less two: 46 frames for a wait of 1 s. For an immediate
    // failure the bound is negative and always holds.
    EXPECT_GE(frames, static_cast<long>(elapsed * 60 * 0.8) - 2) << "the loop stalled for " << elapsed << " s";
  }
}

TEST_F(CurlPost, ADestroyedClientNeverAnswers) {
  bool answered = false;
  {
    CurlHttpClient client(h.loop, trusting());
    client.postForm(url("127.0.0.1", server.port()), {{"a", "b"}}, 5, [&](const HttpResponse&) { answered = true; });
    // One turn of the loop with the request pending, then the client is destroyed at the end of
    // the scope. `answered` lives outside it, so a late callback would still be noticed.
    h.loop.runTurn(*h.window, h.listener, false);
  }
  h.runFor(0.3);
  EXPECT_FALSE(answered);
}

}  // namespace
