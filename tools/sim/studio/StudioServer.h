#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/studio/RequestGuard.h"

struct mg_context;
struct mg_connection;

namespace sim {

// The studio's web server (civetweb) on 127.0.0.1: the page at `/` and the live connection (a
// WebSocket at `/live`), every request let through RequestGuard first (403 otherwise). It runs on
// civetweb's threads; the studio's own thread takes the page's messages from it and hands it what to
// send. Text messages go out in order; pictures go out newest first: a picture not yet sent when a
// newer one comes is dropped, so a slow page gets the latest screen rather than a queue of old ones.
class StudioServer {
 public:
  // `page`: the HTML served at `/`.
  explicit StudioServer(std::string page);
  ~StudioServer();
  StudioServer(const StudioServer&) = delete;
  StudioServer& operator=(const StudioServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free one). Answers an error message.
  std::optional<std::string> start(int port);
  int port() const { return port_; }
  const std::string& token() const { return token_; }

  // What arrived from the pages since the last call (their texts), and whether a page connected.
  struct Inbox {
    std::vector<std::string> messages;
    bool newPage = false;
  };
  // Waits until something arrives or `until` passes.
  Inbox wait(std::chrono::steady_clock::time_point until);
  bool hasPage();

  void sendText(std::string text);
  // A picture message: replaces the one not sent yet, if any.
  void sendPicture(std::vector<std::uint8_t> bytes);
  // Bytes handed to the connections so far (for the benchmark's idle figure).
  std::uint64_t bytesSent();

 private:
  static int beginRequest(mg_connection* connection);
  static int servePage(mg_connection* connection, void* server);
  static int acceptSocket(const mg_connection* connection, void* server);
  static void socketReady(mg_connection* connection, void* server);
  static int socketData(mg_connection* connection, int flags, char* data, std::size_t size, void* server);
  static void socketClosed(const mg_connection* connection, void* server);
  void sendLoop();

  std::string page_;
  std::string token_;
  int port_ = 0;
  std::optional<RequestGuard> guard_;
  mg_context* context_ = nullptr;

  std::mutex inboxMutex_;
  std::condition_variable inboxChanged_;
  Inbox inbox_;

  // The connections and what is to be sent to them, with the thread that sends it.
  std::mutex outMutex_;
  // Held by the sending thread while it writes.
  std::mutex writeMutex_;
  std::condition_variable outChanged_;
  std::set<mg_connection*> sockets_;
  std::deque<std::string> texts_;
  std::optional<std::vector<std::uint8_t>> picture_;
  std::uint64_t bytesSent_ = 0;
  bool stopping_ = false;
  std::thread sender_;
};

}  // namespace sim
