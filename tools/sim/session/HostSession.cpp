/*
 * Gives a scenario run one simulated host, made when first needed and dropped by reset(), while
 * the device and orientation stay in the session for the next one. The queries of time, log lines,
 * URLs and sliders do not make a host; without one they answer zero or add nothing. Two separate
 * pairs of indexes run over the same log and URL list, so reading through one pair leaves the
 * other where it was. Lines not yet fetched when reset() runs are no longer handed out.
 */
#include "tools/sim/session/HostSession.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "render/Renderer.h"
#include "tools/sim/session/StateJson.h"
#include "ui/Application.h"
#include "ui/Label.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Linux lists one entry per thread of the process here; if the folder cannot be opened the count
// is 0, which ends the wait below at once.
std::size_t threadCount() {
  std::error_code ec;
  std::size_t count = 0;
  for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++count;
  return count;
}

// Polls about once a millisecond and gives up after 2000 rounds without reporting it, so the
// caller goes on even if a thread is still running.
void waitForOtherThreads() {
  constexpr int kLongestWaitMilliseconds = 2000;
  for (int waited = 0; threadCount() > 1 && waited < kLongestWaitMilliseconds; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

HostSession::HostSession(DeviceSetup& setup, std::string device, int orientation)
    : setup_(setup), device_(std::move(device)), orientation_(orientation) {
  foundation::Log::shared().setEcho(false);
}

HostSession::~HostSession() { reset(); }

void HostSession::prepareProcess(const DeviceSetup& setup, const std::string& device, bool drawing) {
  host::Host::prepareProcess(host::HostOptions{setup.layers(), device});
  if (!drawing) return;
  host::Host::drawPictures(device);
  // A throwaway label: its picture is discarded, and rendering it serves only to get the fonts
  // loaded before any fork.
  auto label = rt::make<ui::Label>(foundation::Rect(0, 0, 40, 20));
  label->setText("Aa");
  label->setFont(ui::Font::systemFontOfSize(14));
  render::Renderer(1).render(*label, 0);
  // The fonts are read on threads of their own that end when done; a process forked while one runs
  // could inherit a lock it holds.
  waitForOtherThreads();
}

host::Host& HostSession::host() {
  if (host_) return *host_;
  host_ = std::make_unique<host::Host>(host::HostOptions{setup_.layers(), device_});
  // The indexes belong to one host's run, so they start again from the first line and URL.
  handedLogLines_ = 0;
  handedURLs_ = 0;
  checkedLogLines_ = 0;
  checkedURLs_ = 0;
  if (orientation_ != 1) host_->rotate(orientation_);
  return *host_;
}

void HostSession::reset() {
  // The sliders are shared pointers to views, so they are let go first and the session holds none
  // of them once the host is destroyed.
  sliders_.clear();
  host_.reset();
}

void HostSession::setDevice(std::string device) {
  reset();
  device_ = std::move(device);
}

void HostSession::rotate(int orientation) {
  // Stored before host() is called, because a host made by that call reads it.
  orientation_ = orientation;
  host().rotate(orientation_);
}

double HostSession::now() const { return host_ ? host_->now() : 0; }

std::vector<HostSession::LogLine> HostSession::newLogLines() {
  std::vector<LogLine> result;
  if (!host_) return result;
  const auto& lines = foundation::Log::shared().lines();
  for (; handedLogLines_ < lines.size(); ++handedLogLines_) {
    result.push_back({lines[handedLogLines_].text, lines[handedLogLines_].time});
  }
  return result;
}

std::vector<std::string> HostSession::newURLs() {
  std::vector<std::string> result;
  if (!host_) return result;
  const auto& urls = ui::Application::shared().openedURLs();
  for (; handedURLs_ < urls.size(); ++handedURLs_) result.push_back(urls[handedURLs_]);
  return result;
}

std::vector<std::string> HostSession::uncheckedLogLines() {
  std::vector<std::string> result;
  // Before the host is made nothing has been written.
  if (!host_) return result;
  const auto& lines = foundation::Log::shared().lines();
  for (; checkedLogLines_ < lines.size(); ++checkedLogLines_) result.push_back(lines[checkedLogLines_].text);
  return result;
}

std::vector<std::string> HostSession::uncheckedURLs() {
  std::vector<std::string> result;
  if (!host_) return result;
  const auto& urls = ui::Application::shared().openedURLs();
  for (; checkedURLs_ < urls.size(); ++checkedURLs_) result.push_back(urls[checkedURLs_]);
  return result;
}

// Finds only sliders in the view tree at this moment, so it has to be called while each one is up.
// Holding them shared keeps their addresses from being reused, which makes the pointer comparison
// reliable.
void HostSession::collectSliders() {
  if (!host_ || !host_->switcherController()) return;
  for (const auto& slider : probe::slidersIn(host_->switcherController()->view())) {
    bool known = false;
    for (const auto& seen : sliders_) known = known || seen == slider;
    if (!known) sliders_.push_back(slider);
  }
}

nlohmann::json HostSession::state(const std::optional<std::string>& focus) {
  host();
  collectSliders();
  return StateJson::capture(*host_, sliders_, focus);
}

std::string HostSession::describe(const ui::View* view) {
  if (!view) return "nothing";
  return std::string(probe::className(view)) + " tag " + std::to_string(view->tag());
}

}  // namespace sim
