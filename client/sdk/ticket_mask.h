#pragma once

#include <string>
#include <string_view>

namespace ZR {

/// The member of the publisher SDK's login answer that holds the ticket, a secret.
inline constexpr std::string_view kTicketKey = "rvsdk_ticket";

/// `text` with "***" in place of every login ticket, and otherwise unchanged. Whatever comes from
/// the publisher's SDK goes through this on its way to the console or into an exception.
///
/// The text need not be JSON, and may be escaped any number of times. A ticket is what follows
/// `kTicketKey`; where its end is in doubt, the rest of the text goes with it. From then on that
/// ticket is also recognised without its key, in this text and in later ones. Main thread only.
std::string MaskTickets(std::string_view text);

}  // namespace ZR
