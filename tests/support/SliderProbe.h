#pragma once

// The probe moved next to the host, where the simulator shares it.
#include "host/ExtensionProbe.h"
