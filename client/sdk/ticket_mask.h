#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZR {

/// The member of the publisher SDK's login answer that holds the ticket, a secret.
inline constexpr std::string_view kTicketKey = "rvsdk_ticket";

/// `text` with "***" in place of every login ticket, and otherwise unchanged. Whatever comes from
/// the publisher's SDK goes through this on its way to the console or into an exception.
///
/// The text need not be JSON, and may be escaped any number of times. A ticket is a value that
/// follows `kTicketKey`; where its end is in doubt, the rest of the text goes with it. Such values,
/// however many, and the tickets known, are also recognised without their key anywhere in the text,
/// by their first characters; a null or empty value hides nothing. Two stretches are not read: a
/// value that is hidden, for keys within it, and what lies between a key and its value, for copies
/// that begin there; so a ticket that begins like an escaped key may show its first characters
/// there, which are the key's own bytes and never a value. The time is linear in the text, but its
/// cost for each MiB grows with the tickets that the text names, as their tables outgrow the
/// caches. The memory, the result's included, stays under twice the text's size. Main thread only.
std::string MaskTickets(std::string_view text);

/// Has `MaskTickets` recognise `ticket` anywhere while it is one of the four latest. The dispatcher
/// gives it the ticket of each login answer, and nothing else. Main thread only.
void RememberTicket(std::string_view ticket);

/// While it lives, the values of `kTicketKey` in `message` are known tickets, as remembered ones
/// are, so that the parts of one message shown apart hide what the whole does. Scopes nest. Main
/// thread only.
class TicketScope {
 public:
  explicit TicketScope(std::string_view message);
  ~TicketScope();
  TicketScope(const TicketScope&) = delete;
  TicketScope& operator=(const TicketScope&) = delete;
};

}  // namespace ZR
