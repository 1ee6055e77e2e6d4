#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class URL;
using URLPtr = std::shared_ptr<const URL>;
}  // namespace foundation

namespace ui {

// The shared application. Opening a URL records it and hands it to the handler registered for its
// scheme, standing in for the system application of that scheme; no program of this machine is started.
class Application {
 public:
  static Application& shared();

  using Handler = std::function<bool(const foundation::URL&)>;
  void setHandler(const std::string& scheme, Handler handler);
  void clearHandlers() { handlers_.clear(); }

  // Answers whether a handler took the URL; a missing URL opens nothing and is not recorded.
  bool openURL(const foundation::URLPtr& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void clearOpenedURLs() { opened_.clear(); }

 private:
  std::map<std::string, Handler> handlers_;
  std::vector<std::string> opened_;
};

}  // namespace ui
