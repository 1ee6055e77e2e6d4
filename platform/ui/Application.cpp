#include "ui/Application.h"

#include "foundation/URL.h"

namespace ui {

Application& Application::shared() {
  // Never destroyed: objects that outlive main may still use it while they go.
  static Application& application = *new Application;
  return application;
}

void Application::setHandler(const std::string& scheme, Handler handler) { handlers_[scheme] = std::move(handler); }

bool Application::openURL(const foundation::URLPtr& url) {
  if (!url) return false;
  opened_.push_back(url->absoluteString());
  auto it = handlers_.find(url->scheme());
  return it != handlers_.end() && it->second && it->second(*url);
}

}  // namespace ui
