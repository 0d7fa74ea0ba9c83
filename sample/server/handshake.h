#pragma once

#include <string>

#include "platform/base/descriptor.h"

namespace sample {

/// The login server's side of one connection: tells the client where the content lives and which
/// version it is to have. Returns when the client has gone.
void AnswerHandshake(platform::Descriptor connection, const std::string& root_url,
                     const std::string& res_version);

}  // namespace sample
