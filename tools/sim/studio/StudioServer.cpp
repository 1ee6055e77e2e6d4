#include "tools/sim/studio/StudioServer.h"

#include <civetweb.h>

#include <cstring>

namespace sim {

namespace {

StudioServer* serverOf(const mg_connection* connection) {
  return static_cast<StudioServer*>(mg_get_request_info(connection)->user_data);
}

// A header's value, or nothing when the request has none.
std::optional<std::string_view> header(const mg_connection* connection, const char* name) {
  const char* value = mg_get_header(connection, name);
  if (!value) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

StudioServer::StudioServer(std::string page) : page_(std::move(page)), token_(RequestGuard::newToken()) {}

StudioServer::~StudioServer() {
  {
    std::lock_guard lock(outMutex_);
    stopping_ = true;
  }
  outChanged_.notify_all();
  if (sender_.joinable()) sender_.join();
  if (context_) mg_stop(context_);
  mg_exit_library();
}

std::optional<std::string> StudioServer::start(int port) {
  mg_init_library(MG_FEATURES_WEBSOCKET);
  const std::string ports = "127.0.0.1:" + std::to_string(port);
  // A page's connection holds a thread for as long as it is open; no timeout closes an idle one (and
  // no pings are sent to keep it open: nothing moves while nothing does).
  const char* options[] = {"listening_ports", ports.c_str(), "num_threads", "8", "websocket_timeout_ms", "86400000",
                           "enable_keep_alive", "yes", nullptr};
  mg_callbacks callbacks{};
  callbacks.begin_request = &StudioServer::beginRequest;
  // civetweb's own messages (a port in use) are reported by start's answer instead.
  callbacks.log_message = [](const mg_connection*, const char*) { return 1; };
  context_ = mg_start(&callbacks, this, options);
  if (!context_) return "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)";
  mg_server_port listening[1]{};
  if (mg_get_server_ports(context_, 1, listening) < 1) return "cannot tell the port listened on";
  port_ = listening[0].port;
  guard_.emplace(token_, port_);
  mg_set_request_handler(context_, "/$", &StudioServer::servePage, this);
  mg_set_websocket_handler(context_, "/live", &StudioServer::acceptSocket, &StudioServer::socketReady,
                           &StudioServer::socketData, &StudioServer::socketClosed, this);
  sender_ = std::thread([this] { sendLoop(); });
  return std::nullopt;
}

// Every request, the WebSocket's upgrade among them, passes here before anything else looks at it.
int StudioServer::beginRequest(mg_connection* connection) {
  StudioServer* server = serverOf(connection);
  const mg_request_info* info = mg_get_request_info(connection);
  RequestGuard::Request request{header(connection, "Host"), header(connection, "Origin"),
                                info->query_string ? std::string_view(info->query_string) : std::string_view()};
  std::optional<std::string> refusal =
      server->guard_ ? server->guard_->refusal(request) : std::optional<std::string>("not started");
  if (!refusal) return 0;
  // Written out whole here: civetweb's error page leaves out the status line of an upgrade request.
  const std::string body = "refused: " + *refusal + "\n";
  mg_printf(connection,
            "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: %zu\r\n"
            "Connection: close\r\n\r\n%s",
            body.size(), body.c_str());
  return 403;
}

int StudioServer::servePage(mg_connection* connection, void* data) {
  auto* server = static_cast<StudioServer*>(data);
  mg_printf(connection,
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: %zu\r\n"
            "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n"
            "Referrer-Policy: no-referrer\r\n\r\n",
            server->page_.size());
  mg_write(connection, server->page_.data(), server->page_.size());
  return 200;
}

int StudioServer::acceptSocket(const mg_connection* /*connection*/, void* /*server*/) { return 0; }

void StudioServer::socketReady(mg_connection* connection, void* data) {
  auto* server = static_cast<StudioServer*>(data);
  {
    std::lock_guard lock(server->outMutex_);
    server->sockets_.insert(connection);
  }
  {
    std::lock_guard lock(server->inboxMutex_);
    server->inbox_.newPage = true;
  }
  server->inboxChanged_.notify_all();
}

int StudioServer::socketData(mg_connection* /*connection*/, int flags, char* data, std::size_t size, void* server) {
  auto* self = static_cast<StudioServer*>(server);
  int opcode = flags & 0xf;
  if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
  if (opcode != MG_WEBSOCKET_OPCODE_TEXT) return 1;
  {
    std::lock_guard lock(self->inboxMutex_);
    self->inbox_.messages.emplace_back(data, size);
  }
  self->inboxChanged_.notify_all();
  return 1;
}

void StudioServer::socketClosed(const mg_connection* connection, void* data) {
  auto* server = static_cast<StudioServer*>(data);
  std::lock_guard writing(server->writeMutex_);
  std::lock_guard lock(server->outMutex_);
  server->sockets_.erase(const_cast<mg_connection*>(connection));
}

StudioServer::Inbox StudioServer::wait(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(inboxMutex_);
  inboxChanged_.wait_until(lock, until, [this] { return !inbox_.messages.empty() || inbox_.newPage; });
  Inbox taken = std::move(inbox_);
  inbox_ = Inbox{};
  return taken;
}

bool StudioServer::hasPage() {
  std::lock_guard lock(outMutex_);
  return !sockets_.empty();
}

void StudioServer::sendText(std::string text) {
  {
    std::lock_guard lock(outMutex_);
    if (sockets_.empty()) return;
    texts_.push_back(std::move(text));
  }
  outChanged_.notify_all();
}

void StudioServer::sendPicture(std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(outMutex_);
    if (sockets_.empty()) return;
    picture_ = std::move(bytes);
  }
  outChanged_.notify_all();
}

std::uint64_t StudioServer::bytesSent() {
  std::lock_guard lock(outMutex_);
  return bytesSent_;
}

void StudioServer::sendLoop() {
  for (;;) {
    int opcode = MG_WEBSOCKET_OPCODE_TEXT;
    std::string text;
    std::vector<std::uint8_t> picture;
    {
      std::unique_lock lock(outMutex_);
      outChanged_.wait(lock, [this] { return stopping_ || !texts_.empty() || picture_; });
      if (stopping_) return;
      // Texts first, in order, then the newest picture.
      if (!texts_.empty()) {
        text = std::move(texts_.front());
        texts_.pop_front();
      } else {
        picture = std::move(*picture_);
        picture_.reset();
        opcode = MG_WEBSOCKET_OPCODE_BINARY;
      }
    }
    // A connection closes only between two writes (socketClosed waits for writeMutex_), so the ones
    // taken here stay open while they are written to; the studio's thread is never held up by a write.
    std::lock_guard writing(writeMutex_);
    std::vector<mg_connection*> sockets;
    {
      std::lock_guard lock(outMutex_);
      sockets.assign(sockets_.begin(), sockets_.end());
    }
    const bool isText = opcode == MG_WEBSOCKET_OPCODE_TEXT;
    const char* data = isText ? text.data() : reinterpret_cast<const char*>(picture.data());
    const std::size_t size = isText ? text.size() : picture.size();
    std::uint64_t sent = 0;
    for (mg_connection* socket : sockets) {
      if (mg_websocket_write(socket, opcode, data, size) > 0) sent += size;
    }
    std::lock_guard lock(outMutex_);
    bytesSent_ += sent;
  }
}

}  // namespace sim
