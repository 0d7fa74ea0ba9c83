#include "client/core/data_log_main.h"

// Not inline, so that connecting a service needs no new build of the game's modules.

void DataLogMain::OnInitialize() {}
void DataLogMain::OnCheckUpdate() {}
void DataLogMain::OnUpdateFinish() {}
void DataLogMain::OnDownloadFirstPackStart() {}
void DataLogMain::OnDownloadFirstPackFinish() {}
void DataLogMain::OnPoorNetwork() {}
void DataLogMain::OnUnzipFirstPackStart() {}
void DataLogMain::OnUnzipFirstPackFinish() {}
void DataLogMain::OnCreateRole() {}
void DataLogMain::LogEvent(GameLogEventId, std::string_view, std::string_view, std::string_view,
                           bool, bool) {}
