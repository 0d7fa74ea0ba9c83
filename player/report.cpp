/*
 * Saves the state in which a run ended, as a JSON report and as a PNG screenshot.
 */
#include "player/report.h"

#include <map>

#include "platform/base/files.h"
#include "platform/base/json_mapping.h"
#include "platform/ui/text.h"
#include "player/png.h"

namespace player {
namespace {

// Of several texts with one path, the first.
std::map<std::string, std::string> ActiveTexts() {
  std::map<std::string, std::string> texts;
  for (const auto& text : platform::SceneObject::FindComponents<platform::Text>()) {
    // `emplace` leaves an existing entry alone; assigning by key would let the last text win.
    if (text->IsLive()) texts.emplace(text->Owner()->Path(), text->Content());
  }
  return texts;
}

}  // namespace

void WriteReport(const std::string& path, const Outcome& outcome) {
  using platform::Json;
  // Whatever is neither `Until` nor `Timeout` is reported as "quit", so a new kind of stop needs
  // its own branch.
  const Json report = Json::Object{
      {"stopped", outcome.stop == Stop::Until     ? "until"
                  : outcome.stop == Stop::Timeout ? "timeout"
                                                  : "quit"},
      {"until", platform::ToJson(outcome.until)},
      {"frames", outcome.frames},
      {"longest_frame_ms", outcome.longest_frame_ms},
      {"texts", platform::ToJson(ActiveTexts())},
  };
  platform::ReplaceFile(path, report.Text(true) + "\n");
}

void WriteScreenshot(const std::string& path, Painter& painter) {
  // The scene may have changed since the last paint. False just means that the picture is already
  // current.
  painter.Paint();
  // The encoding finishes before `ReplaceFile` is called, so when it throws the file at `path` is
  // not touched.
  platform::ReplaceFile(path, EncodePng(painter.Picture()));
}

}  // namespace player
