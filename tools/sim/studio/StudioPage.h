#pragma once

#include <string>

namespace sim {

// The studio's page: page/index.html with page/studio.css and page/studio.js put in its place, made
// into the binary at build time (StudioPage.cpp.in).
const std::string& studioPage();

}  // namespace sim
