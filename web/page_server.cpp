// SPDX-License-Identifier: Apache-2.0
#include "web/page_server.h"

#include "web/page_exchange.h"

namespace corvane::web {
namespace {

// The answer is over; what the peer still sends is read and thrown away for
// a while, since closing with its bytes unread would reset the connection
// before it has read the answer.
void FinishAnswer(Socket& socket) {
  socket.ShutdownSend();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const auto got = socket.Receive(buffer, sizeof buffer, left);
    if (got && *got == 0) return;
  }
}

// How long the server's end waits for the last events (how the runs ended)
// to leave; a browser that takes longer does not hold up the command.
constexpr std::chrono::seconds kLastEventsGrace{1};

}  // namespace

PageServer::PageServer(StationFeed& feed, const std::string& host, std::uint16_t port,
                       ServeLimits limits)
    : feed_(feed), limits_(limits), listener_(host, port) {
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

PageServer::~PageServer() {
  listener_.Shutdown();
  acceptor_.join();
  feed_.Close();  // each stream sends what it still holds, then ends
  std::unique_lock lock(mutex_);
  answered_.wait_for(lock, kLastEventsGrace, [this] { return AllAnsweredLocked(); });
  for (Connection& connection : connections_) connection.socket.Shutdown();
  lock.unlock();
  // The list changes no more: only the acceptor adds to it.
  for (Connection& connection : connections_) connection.thread.join();
}

void PageServer::AcceptLoop() {
  while (!listener_.ShutDown()) {
    std::optional<Socket> socket = listener_.Accept();
    if (socket) Start(std::move(*socket));
  }
}

void PageServer::Start(Socket socket) {
  std::lock_guard lock(mutex_);
  ReapLocked();
  if (OpenLocked() >= limits_.connections) return AnswerBusy(socket);
  Connection& connection = connections_.emplace_back(Connection{std::move(socket), {}, false});
  connection.thread = std::thread([this, &connection] { Serve(connection); });
}

void PageServer::Serve(Connection& connection) {
  AnswerRequest(connection.socket, feed_, limits_);
  {
    std::lock_guard lock(mutex_);
    connection.answered = true;
  }
  answered_.notify_all();
  FinishAnswer(connection.socket);
  std::lock_guard lock(mutex_);
  connection.done = true;
}

void PageServer::ReapLocked() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = connections_.erase(it);
  }
}

bool PageServer::AllAnsweredLocked() const {
  for (const Connection& connection : connections_) {
    if (!connection.answered) return false;
  }
  return true;
}

std::size_t PageServer::OpenLocked() const {
  return connections_.size();
}

}  // namespace corvane::web
