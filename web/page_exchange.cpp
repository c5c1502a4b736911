// SPDX-License-Identifier: Apache-2.0
#include "web/page_exchange.h"

#include <string>

#include "web/http_request.h"
#include "web/page_assets.h"

namespace corvane::web {
namespace {

using std::chrono::milliseconds;
using Deadline = std::chrono::steady_clock::time_point;

// Sent with everything: the page is ours alone, never framed, never cached.
constexpr const char* kCommonHeaders =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Content-Security-Policy: default-src 'self'; frame-ancestors 'none'\r\n"
    "Connection: close\r\n";

const char* StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Service Unavailable";
  }
}

std::string StatusLine(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
}

void SendWhole(Socket& socket, int status, std::string_view type, std::string_view body,
               bool withBody = true) {
  std::string response = StatusLine(status) + kCommonHeaders +
                         "Content-Type: " + std::string(type) +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (status == 405) response += "Allow: GET, HEAD\r\n";
  response += "\r\n";
  if (withBody) response += body;
  socket.SendAll(response);
}

void SendRefusal(Socket& socket, int status, const std::string& reason) {
  SendWhole(socket, status, "text/plain; charset=utf-8", reason + "\n");
}

struct ReadHead {
  int status = 200;  // 408 or 431 when the head did not come whole; 0: the peer left
  std::string text;
};

// Reads up to the blank line that ends the headers, within the limits.
ReadHead ReadRequestHead(Socket& socket, const ServeLimits& limits) {
  const Deadline deadline = std::chrono::steady_clock::now() + limits.headerTimeout;
  ReadHead head;
  char buffer[1024];
  while (head.text.find("\r\n\r\n") == std::string::npos) {
    if (head.text.size() > limits.headerBytes) return {431, {}};
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {408, {}};
    const auto got = socket.Receive(buffer, sizeof buffer, left);
    if (!got) continue;
    if (*got == 0) return {0, {}};
    head.text.append(buffer, *got);
  }
  const std::size_t end = head.text.find("\r\n\r\n");
  if (end > limits.headerBytes) return {431, {}};
  head.text.resize(end);
  return head;
}

void StreamEvents(Socket& socket, StationFeed& feed, const ServeLimits& limits) {
  const std::string headers =
      StatusLine(200) + kCommonHeaders + "Content-Type: text/event-stream; charset=utf-8\r\n\r\n";
  if (!socket.SendAll(headers)) return;
  const auto queue = feed.Follow();
  bool open = true;
  while (open) {
    if (const auto message = queue->PopAll(limits.keepAlive, limits.gather)) {
      open = socket.SendAll(*message);
    } else if (queue->Dropped()) {
      // Behind by too much: the page reconnects and starts from a snapshot.
      socket.SendAll("retry: 500\n: dropped: too far behind the station\n\n");
      open = false;
    } else {
      open = !queue->Closed() && socket.SendAll(":\n\n");
    }
  }
  feed.Unfollow(queue);
}

}  // namespace

void AnswerBusy(Socket& socket) {
  SendRefusal(socket, 503, "too many connections");
}

void AnswerRequest(Socket& socket, StationFeed& feed, const ServeLimits& limits) {
  const ReadHead read = ReadRequestHead(socket, limits);
  if (read.status == 0) return;
  if (read.status == 408) return SendRefusal(socket, 408, "the request took too long");
  if (read.status == 431) return SendRefusal(socket, 431, "the request's headers are too long");
  const RequestHead request = ParseRequestHead(read.text);
  if (request.status != 200) return SendRefusal(socket, request.status, request.reason);
  if (request.path == "/events" && !request.head) return StreamEvents(socket, feed, limits);
  if (request.path == "/status.json") {
    const std::string body =
        feed.Snapshot().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return SendWhole(socket, 200, "application/json", body, !request.head);
  }
  const PageAsset* asset = FindPageAsset(request.path == "/" ? "/index.html" : request.path);
  if (!asset) return SendRefusal(socket, 404, "no such page");
  SendWhole(socket, 200, asset->contentType, asset->body, !request.head);
}

}  // namespace corvane::web
