#pragma once

// What the tests read of the Objective-C compatibility layer: the objects alive, by class, and the
// autorelease pool that a run loop turn would drain. Plain C++, for test files of any compiler.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace objc_compat {

// The objects made by +alloc and not yet freed, counted by class name.
std::map<std::string, int> liveObjects();
// Releases what was autoreleased since the process began or the last drain.
void drainAutoreleased();
// The modules not handed to the runtime for want of a superclass (none when all went well).
std::vector<std::string> waitingModuleNames();

}  // namespace objc_compat
