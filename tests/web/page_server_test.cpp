// SPDX-License-Identifier: Apache-2.0
// The page's server over raw sockets: what a browser asks is answered, and
// every hostile request gets its 4xx and nothing more; a slow header is cut
// off, a port in use refused, and a reader that never reads is dropped
// while publishing goes on.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "raw_client.h"
#include "web/page_server.h"
#include "web/station_feed.h"

namespace corvane::web::test {
namespace {

// Talks to a live PageServer on loopback with hand-written HTTP and checks the bytes that come
// back. Port 0 lets the system choose a free port, which the clients take from Port(). One-shot
// requests go through Exchange; event streams hold a RawClient open while the test publishes into
// the StationFeed that the server reads from. A stream's test first waits for its "retry: 2000"
// line, so that the stream is known to be open before anything is published.
std::string StatusLineOf(const std::string& response) {
  return response.substr(0, response.find("\r\n"));
}

// Without a blank line there is no body to tell apart, and the result is empty. The 4 skips the
// separator itself.
std::string BodyOf(const std::string& response) {
  const std::size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : response.substr(end + 4);
}

class PageServerTest : public testing::Test {
 protected:
  // The header timeout is far below the time the slow-header test needs for its whole request, so
  // that test ends soon.
  static ServeLimits ShortLimits() {
    ServeLimits limits;
    limits.headerTimeout = std::chrono::milliseconds(300);
    limits.gather = std::chrono::milliseconds(0);  // each event out as it comes
    return limits;
  }

  // Each request has a connection of its own, and the answer's end is the server's close. A
  // response that left the connection open would hold this until the client's read timeout.
  std::string Exchange(const std::string& request) {
    RawClient client(server_.Port());
    client.Send(request);
    return client.ReadToClose();
  }

  // The feed is declared before the server, which is built on it: members are destroyed in
  // reverse, so the server goes first.
  StationFeed feed_{PageImage{"family2.bin", 5077, "679ab9b6d7b2d4294642e6d3"}, {"1-1", "1-2"}, 8};
  PageServer server_{feed_, "127.0.0.1", 0, ShortLimits()};
};

TEST_F(PageServerTest, ServesThePageItsSnapshotAndItsEvents) {
  const std::string page = Exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusLineOf(page), "HTTP/1.1 200 OK");
  EXPECT_NE(page.find("Content-Type: text/html"), std::string::npos);
  EXPECT_NE(page.find("<script src=\"/page.js\">"), std::string::npos);
  EXPECT_EQ(StatusLineOf(Exchange("GET /page.js HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
  // The query is no part of the asset's name.
  EXPECT_EQ(StatusLineOf(Exchange("GET /page.css?v=1 HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");

  RawClient events(server_.Port());
  events.Send("GET /events HTTP/1.1\r\nAccept: text/event-stream\r\n\r\n");
  ASSERT_TRUE(events.ReadUntil("retry: 2000\n\n"));
  feed_.Publish({{"event", "started"}, {"family", 2}});
  EXPECT_TRUE(events.ReadUntil("id: 1\ndata: {\"event\":\"started\",\"family\":2}\n\n"))
      << events.Received();

  // This request is HTTP/1.0 and has no Host header. The one event published above makes the
  // sequence 1.
  const auto status = nlohmann::json::parse(BodyOf(Exchange("GET /status.json HTTP/1.0\r\n\r\n")));
  EXPECT_EQ(status["sequence"], 1);
  EXPECT_EQ(status["image"]["family"], 2);
  // The feed was given 24 digits; the snapshot shows the first 12.
  EXPECT_EQ(status["image"]["sha256"], "679ab9b6d7b2");
  EXPECT_EQ(status["slots"].size(), 2u);
}

// The server stops with the command: the page gets the last state in the
// stream, once, right after the event that ended the runs, and it leaves
// before the server's end cuts the stream.
TEST_F(PageServerTest, SendsTheLastStateAsTheRunsEnd) {
  // Either event ends the runs: a stop by signal, or the summary after all cameras.
  const std::vector<nlohmann::json> endings = {
      {{"event", "stopped"}, {"signal", "SIGINT"}, {"exitCode", 130}},
      {{"event", "summary"}, {"exitCode", 0}, {"cameras", nlohmann::json::array()}},
  };
  for (const nlohmann::json& ending : endings) {
    // Each ending needs a feed and a server of its own, as the server is destroyed within the
    // loop.
    StationFeed feed{PageImage{"family2.bin", 5077, ""}, {}};
    auto server = std::make_unique<PageServer>(feed, "127.0.0.1", 0);
    RawClient events(server->Port());
    events.Send("GET /events HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(events.ReadUntil("retry: 2000\n\n"));
    feed.Publish({{"event", "result"},
                  {"deviceNumber", 1},
                  {"portPath", "1-1"},
                  {"outcome", "verified"},
                  {"exitCode", 0},
                  {"message", "verified"}});
    feed.Publish(ending);
    // The ids run: result 1, first ending 2, the "ended" message 3, this repeated ending 4. The
    // repeat is still streamed but must not bring a second "ended".
    feed.Publish(ending);
    // Destroying the server closes the stream, which lets ReadToClose return with everything that
    // was sent.
    server.reset();
    const std::string stream = events.ReadToClose();
    const std::size_t at = stream.find("id: 3\ndata: {\"event\":\"ended\"");
    ASSERT_NE(at, std::string::npos) << stream;
    const std::size_t data = at + std::string("id: 3\ndata: ").size();
    // The JSON runs from behind "data: " to the end of that line.
    const auto last = nlohmann::json::parse(stream.substr(data, stream.find('\n', data) - data));
    EXPECT_EQ(last["status"]["state"], ending["event"] == "stopped" ? "stopped" : "finished");
    // The state counts the result and the first ending, not the "ended" message that carries it,
    // though that has id 3.
    EXPECT_EQ(last["status"]["sequence"], 2);
    EXPECT_EQ(last["status"]["counts"]["verified"], 1);
    EXPECT_NE(stream.find("id: 4\n"), std::string::npos) << stream;
    // The text {"event":" is 10 characters long, so the search starts just behind the opening
    // quote of the first "ended" and can only find another one.
    EXPECT_EQ(stream.find("\"ended\"", data + 10), std::string::npos) << "told once";
  }
}

TEST_F(PageServerTest, RefusesHostileRequestsWithTheirStatusAlone) {
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  // The malformed targets get 400 before any asset is looked up by name; the last path is well
  // formed and merely names no asset, hence 404.
  const std::vector<Case> cases = {
      {"POST", "POST /status.json HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", "405"},
      {"PUT", "PUT / HTTP/1.1\r\n\r\n", "405"},
      {"DELETE", "DELETE /events HTTP/1.1\r\n\r\n", "405"},
      {"a dot-dot path", "GET /../etc/passwd HTTP/1.1\r\n\r\n", "400"},
      {"an encoded dot-dot", "GET /%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", "400"},
      {"an encoded slash and dots", "GET /..%2fetc%2Fpasswd HTTP/1.1\r\n\r\n", "400"},
      {"a backslash dot-dot", "GET /%5c..%5cwin.ini HTTP/1.1\r\n\r\n", "400"},
      {"an encoded NUL", "GET /page.js%00.html HTTP/1.1\r\n\r\n", "400"},
      {"raw bytes that are not UTF-8", "GET /\xff\xfe HTTP/1.1\r\n\r\n", "400"},
      {"escaped bytes that are not UTF-8", "GET /%c0%af HTTP/1.1\r\n\r\n", "400"},
      {"a broken escape", "GET /%zz HTTP/1.1\r\n\r\n", "400"},
      {"no request line", "hello\r\n\r\n", "400"},
      {"an absolute URL", "GET http://elsewhere/ HTTP/1.1\r\n\r\n", "400"},
      {"oversized headers", "GET / HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n",
       "431"},
      {"a file of no asset", "GET /etc/passwd HTTP/1.1\r\n\r\n", "404"},
  };
  for (const Case& test : cases) {
    const std::string response = Exchange(test.request);
    // "HTTP/1.1 " is 9 characters, so the status code is at 9 to 11. An empty response makes
    // substr throw, which fails the test too.
    EXPECT_EQ(response.substr(9, 3), test.status) << test.what << ": " << response;
    // Neither a line of the system's password file nor the page itself may come along with the
    // refusal.
    EXPECT_EQ(response.find("root:"), std::string::npos) << test.what;
    EXPECT_EQ(response.find("<html"), std::string::npos) << test.what;
  }
}

TEST_F(PageServerTest, CutsOffAHeaderThatComesTooSlowly) {
  RawClient slow(server_.Port());
  const std::string request = "GET / HTTP/1.1\r\nHost: a-long-name-that-takes-its-time\r\n\r\n";
  // One byte every 50 ms, until the server answers: each read is quick,
  // the whole head is not.
  std::size_t sent = 0;
  // The request is 57 bytes, so sending it whole would take about 2.85 s against a limit of 300
  // ms.
  while (sent < request.size() && !slow.Answered()) {
    slow.Send(request.substr(sent++, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string response = slow.ReadToClose();
  EXPECT_EQ(StatusLineOf(response), "HTTP/1.1 408 Request Timeout");
  EXPECT_LT(sent, request.size()) << "cut off before the head was whole";
}

TEST_F(PageServerTest, RefusesAPortInUse) {
  // The fixture's server holds this port for as long as the test runs, so the constructor itself
  // must throw.
  EXPECT_THROW(PageServer(feed_, "127.0.0.1", server_.Port()), ListenRefused);
}

TEST_F(PageServerTest, DropsAReaderThatFallsBehindWithoutSlowingPublishing) {
  RawClient stuck(server_.Port(), true);
  stuck.Send("GET /events HTTP/1.1\r\n\r\n");
  RawClient keeping(server_.Port());
  keeping.Send("GET /events HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(stuck.ReadUntil("retry: 2000\n\n"));
  ASSERT_TRUE(keeping.ReadUntil("retry: 2000\n\n"));
  // Big events fill the stuck reader's socket, then its queue of 8.
  const std::string big(64 * 1024, 'x');
  int published = 0;
  // The bound of 2000 events ends the loop if no reader is ever dropped; the assertion after it
  // then fails.
  while (feed_.DroppedCount() == 0 && published < 2000) {
    feed_.Publish({{"event", "stage"}, {"padding", big}, {"n", ++published}});
    // Waiting for each event keeps this reader's queue short, so the one dropped must be the stuck
    // one. The JSON keys are sorted, which puts "n" before "padding": the comma follows the number
    // and keeps 1 from matching 10.
    ASSERT_TRUE(keeping.ReadUntil("\"n\":" + std::to_string(published) + ","));
  }
  ASSERT_EQ(feed_.DroppedCount(), 1u);
  const std::string rest = stuck.ReadToClose();
  // What was already on its way comes first, then a shorter retry time as the server's last word
  // before it closes.
  EXPECT_NE(rest.find("retry: 500\n"), std::string::npos);
  feed_.Publish({{"event", "stage"}, {"n", "after"}});
  EXPECT_TRUE(keeping.ReadUntil("\"n\":\"after\"")) << "the reader that keeps up stays";
}

}  // namespace
}  // namespace corvane::web::test
