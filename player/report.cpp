#include "player/report.h"

#include "platform/base/files.h"
#include "platform/base/json_mapping.h"

namespace player {

void WriteReport(const std::string& path, const Outcome& outcome) {
  using platform::Json;
  const Json report = Json::Object{
      {"stopped", outcome.stop == Stop::Until     ? "until"
                  : outcome.stop == Stop::Timeout ? "timeout"
                                                  : "quit"},
      {"until", platform::ToJson(outcome.until)},
      {"frames", outcome.frames},
      {"longest_frame_ms", outcome.longest_frame_ms},
      {"texts", Json::Object()},
  };
  platform::ReplaceFile(path, report.Text(true) + "\n");
}

}  // namespace player
