#include "player/click_script.h"

#include <utility>

#include "platform/ui/pointer.h"
#include "platform/ui/rectangle.h"

namespace player {

using platform::Pointer;

ClickScript::ClickScript(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) targets_.push_back({path});
}

void ClickScript::Step() {
  for (auto target = targets_.begin(); target != targets_.end(); ++target) {
    const auto object = platform::SceneObject::FindByPath(target->path);
    // Input comes before `OnStart` in a frame, so a new object is given one frame to start
    // listening.
    if (!std::exchange(target->was_active, object != nullptr) || !object) continue;
    Pointer::MoveTo(platform::ScreenCenter(object));
    Pointer::Press();
    Pointer::Release();
    Pointer::Withdraw();
    targets_.erase(target);
    return;
  }
}

}  // namespace player
