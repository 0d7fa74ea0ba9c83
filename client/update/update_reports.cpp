/*
 * Forwards update events to the manager's handlers and writes progress to the event log. Raising
 * an event changes only the status, and for an error the message too, so callers fill in the other
 * fields first.
 */
#include "client/update/update_reports.h"

#include <fmt/core.h>

#include "client/core/qv_logger.h"
#include "client/settings/localization_helper.h"
#include "client/update/update_manager.h"

namespace ZR {

void RaiseUpdateEvent(UpdateStatus status) {
  UpdateManager& manager = UpdateManager::Instance();
  manager.EventArgs().Status = status;
  manager.InvokeEvent(0);
}

void RaiseUpdateError(const std::string& textKey, int errorCode) {
  UpdateManager& manager = UpdateManager::Instance();
  manager.EventArgs().Status = UpdateStatus::ERROR_OCCUR;
  // `textKey` is looked up here; whatever the caller had put into `Msg` is lost.
  manager.EventArgs().Msg = QVLib::LocalizationHelper::FormatString(textKey);
  manager.InvokeEvent(errorCode);
}

void ReportUpdateStep(DataLogMain::GameLogEventId eventId) {
  DataLogMain::LogEvent(eventId, "First Pack", "d", "0", true, false);
}

void ReportUpdateFailure(DataLogMain::GameLogEventId eventId) {
  DataLogMain::LogEvent(eventId, "First Pack", "e", "0", true, false);
}

void LogUnusableFile(std::string_view fileName, std::string_view reason) {
  QVLib::QVLogger::LogError(fmt::format("cannot use {}: {}", fileName, reason));
}

}  // namespace ZR
