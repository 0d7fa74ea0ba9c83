/*
 * Turns layout calls into a list of words: each call passes through `Note`, which appends to the
 * list that `recording` points at or, with none open, drops it.
 */
#include "platform/stage/editor_layout.h"

#include <utility>

#include "platform/base/format.h"
#include "platform/device/console.h"

namespace platform {
namespace {

std::vector<std::string>* recording = nullptr;

void Note(std::string call) {
  if (recording) recording->push_back(std::move(call));
}

}  // namespace

void EditorLayout::BeginGroup(Direction direction) {
  Note(direction == Direction::Horizontal ? "horizontal" : "vertical");
}

void EditorLayout::EndGroup() { Note("end"); }

void EditorLayout::Space(float size) { Note("space " + FormatArg(size).Text()); }

std::vector<std::string> EditorLayout::Record(const std::function<void()>& panel) {
  std::vector<std::string> calls;
  // A panel may itself call `Record`; its calls then go to the inner list, and the outer one
  // continues afterwards.
  auto* const outer = std::exchange(recording, &calls);
  RunGuarded(panel);
  recording = outer;
  return calls;
}

}  // namespace platform
