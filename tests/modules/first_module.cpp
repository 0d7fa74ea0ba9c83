#include "platform/device/console.h"

/// For the module that is loaded after this one.
const char* FirstModuleName() { return "first"; }

const bool kAnnounced = (platform::Console::Info("loaded first"), true);
