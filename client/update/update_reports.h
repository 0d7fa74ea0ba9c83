#pragma once

#include <string>

#include "client/core/data_log_main.h"
#include "client/update/updating_event_args.h"

// How the pipeline and its updaters tell the player and the event log what happens. A handler of an
// event may end or restart the pipeline, so whoever raises one looks at its own state afterwards.

namespace ZR {

/// Keys of the texts that an `ERROR_OCCUR` carries.
inline constexpr const char* kUpdateFailedText = "Local_Pre_11";
inline constexpr const char* kUnzipFailedText = "Local_Pre_12";

/// Raises the shared record with this status; the caller has written the status's other fields.
void RaiseUpdateEvent(UpdateStatus status);

void RaiseUpdateError(const std::string& textKey = kUpdateFailedText, int errorCode = 0);

void ReportUpdateStep(DataLogMain::GameLogEventId eventId);
void ReportUpdateFailure(DataLogMain::GameLogEventId eventId);

/// The error line for a settings file or manifest that cannot be used.
void LogUnusableFile(std::string_view fileName, std::string_view reason);

}  // namespace ZR
