#include "client/update/handshake_messages.h"
#include "platform/device/console.h"

const char* FirstModuleName();

// Uses a symbol of an earlier module, and one of the client's generated messages.
const bool kAnnounced =
    (platform::Console::Info(std::string("loaded second, after ") + FirstModuleName() +
                             ServerResource::ReqNull().SerializeAsString()),
     true);
