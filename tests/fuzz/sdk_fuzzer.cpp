#include <fmt/core.h>

#include <stdexcept>

#include "client/sdk/sdk_listener.h"
#include "client/sdk/ticket_mask.h"
#include "client/sdk/varn_sdk_bridge.h"
#include "platform/base/digest.h"
#include "platform/device/android.h"
#include "platform/device/device.h"
#include "platform/world/frame.h"
#include "platform/world/scene_object.h"
#include "tests/fuzz/harness.h"

// The input is the text of a message from the Android side, with "$TICKET" for a login ticket. It
// goes to every method that reads one.

namespace {

using fuzz::Require;

constexpr std::string_view kPlaceholder = "$TICKET";

// A ticket that was seen before is hidden even without its key, so each input gets its own.
std::string TicketFor(platform::ByteView input) {
  return platform::EncodeBase64(
      fmt::format(R"({{"{}":0,"rvsdk_user_id":"42"}})", platform::Md5::Of(input)));
}

// Only beside its key can a ticket be known for one.
bool NamesTheTicket(std::string text) {
  while (text.find("\\\"") != text.npos) text = fuzz::Substitute(text, "\\\"", "\"");
  return text.find(fmt::format(R"("{}":"{})", ZR::kTicketKey, kPlaceholder)) != text.npos;
}

void MakeEntry() {
  // There is no Android side to initialise.
  platform::Device::Current().system = platform::OperatingSystem::Desktop;
  const auto listener = platform::SceneObject::Create("Entry")->AddComponent<sdk::SDKListener>();
  ZR::VarnSDKBridge::Initialize();
  // A careless game, whose failure quotes the answer.
  listener->OnOtherMsg = [](const sdk::OtherMsg& message) {
    throw std::runtime_error("cannot use " + message.result);
  };
}

bool ConsoleShowsPartOf(std::string_view ticket) {
  // Too long to be in the input by chance, and short enough to find a ticket that is half hidden.
  constexpr size_t kPart = 16;
  // The rest is the same in every ticket.
  constexpr size_t kUnique = 48;
  for (size_t at = 0; at + kPart <= kUnique; at += kPart / 2) {
    if (fuzz::ConsoleText().find(ticket.substr(at, kPart)) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  if (!platform::SceneObject::Find("Entry")) MakeEntry();
  const HeapLimit limit((1 << 20) + 4096 * input.size());
  const std::string ticket = TicketFor(input);
  const std::string message = Substitute(std::string(input), kPlaceholder, ticket);

  for (const char* method : {"onInitFailed", "onLoginSuccess", "onBindSuccess",
                             "onSwitchAccountSuccess", "onLoginFailed"}) {
    platform::Android::PostMessage("Entry", method, message);
  }
  platform::RunFrame(0);
  Require(!ConsoleShowsPartOf(ticket), "the listener never quotes a message");

  platform::Android::PostMessage("Entry", "CallBack", message);
  platform::RunFrame(0);
  Require(ConsoleText().find("varnsdk call back:") != std::string::npos, "the message is handled");
  Require(!NamesTheTicket(std::string(input)) || !ConsoleShowsPartOf(ticket),
          "the ticket never reaches the console");
}
