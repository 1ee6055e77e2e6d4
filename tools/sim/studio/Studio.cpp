/*
 * Sets up and runs the studio from start to exit status. It checks the given paths, settles the
 * out folder, builds the server and the loop around it, prints the address with its token and
 * hands control to the loop until a signal arrives.
 */
#include "tools/sim/studio/Studio.h"

#include <ostream>

#include "tools/sim/studio/StudioLoop.h"
#include "tools/sim/studio/StudioPage.h"
#include "tools/sim/studio/StudioServer.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/Interruption.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// A new folder studio-NNN in the working one, the first free number.
std::optional<fs::path> newOutFolder(std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "studio-%03d", n);
    std::error_code ec;
    // An existing folder gives false without an error, and the next number is tried: with
    // studio-001 and studio-002 there, studio-003 is made. Any real error ends the search.
    if (fs::create_directory(name, ec)) return fs::absolute(name);
    if (ec) {
      error = std::string("cannot make the folder ") + name + ": " + ec.message();
      return std::nullopt;
    }
  }
  error = "no free name studio-NNN for the out folder";
  return std::nullopt;
}

}  // namespace

int Studio::run(const Options& given, std::ostream& out, std::ostream& err) {
  Interruption::install();
  Options options = given;
  std::error_code ec;
  // symlink_status does not follow links, so a link that points nowhere counts as existing too.
  if (!options.writeTo.empty() && fs::symlink_status(options.writeTo, ec).type() != fs::file_type::not_found) {
    err << "tapdeck-sim: " << options.writeTo.string() << " exists already (it is not replaced; name a new file)\n";
    return kExitSetupError;
  }
  if (!options.scenario.empty() && !fs::is_regular_file(options.scenario, ec)) {
    err << "tapdeck-sim: cannot read scenario " << options.scenario.string() << ": no such file\n";
    return kExitSetupError;
  }
  if (options.outDir.empty()) {
    std::string error;
    auto folder = newOutFolder(error);
    if (!folder) {
      err << "tapdeck-sim: " << error << "\n";
      return kExitSetupError;
    }
    options.outDir = *folder;
  } else {
    fs::create_directories(options.outDir, ec);
    // create_directories answers false for a folder that was there already, so the outcome is
    // judged by what stands at the path now.
    if (!fs::is_directory(options.outDir, ec)) {
      err << "tapdeck-sim: cannot make the out folder " << options.outDir.string() << "\n";
      return kExitSetupError;
    }
    options.outDir = fs::absolute(options.outDir, ec);
  }

  StudioServer server(studioPage());
  // The loop keeps a reference to the server, so it is declared after it and destroyed before it.
  StudioLoop loop(options, server, out);
  if (auto error = loop.start()) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitSetupError;
  }
  if (auto error = server.start(options.port)) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitSetupError;
  }
  // The port is asked of the server, because options.port may still be its default 0.
  out << "studio: http://127.0.0.1:" << server.port() << "/?token=" << server.token() << " (files in "
      << options.outDir.string() << ")\n";
  // Flushed because the loop now blocks, and a reader behind a pipe would otherwise not see the
  // address.
  out.flush();
  loop.run();
  if (Interruption::signal()) {
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }
  return kExitOk;
}

}  // namespace sim
