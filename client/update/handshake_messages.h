#pragma once

#include <climits>
#include <optional>

#include "client/update/server_resource.pb.h"
#include "platform/base/bytes.h"

namespace ServerResource {

/// Reads a frame's body: `Parser<ResReqResourseMsg>::ParseFrom(body)`.
template <class Message>
struct Parser {
  /// Nothing when `body` is malformed. Unknown fields are passed over and not kept.
  static std::optional<Message> ParseFrom(platform::ByteView body) {
    Message message;
    if (body.size() > INT_MAX) return std::nullopt;
    if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) return std::nullopt;
    message.DiscardUnknownFields();
    return message;
  }
};

}  // namespace ServerResource
