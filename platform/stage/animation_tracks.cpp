/*
 * Plays named animations by writing positions, angles and scales to the transforms below the
 * component's object. `Play` puts an animation on a numbered track, and a frame task then advances
 * the tracks of each live component, poses the object and finally raises the completion event.
 * Tracks are kept in order of their number, so a higher one writes last and shows.
 */
#include "platform/stage/animation_tracks.h"

#include <cmath>

#include "platform/device/console.h"
#include "platform/stage/live_set.h"
#include "platform/world/frame.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

namespace platform {

const Registration<AnimationTracks> kAnimationTracks("AnimationTracks");
const FrameTask kAdvanceAnimations(FrameStep::Animations, AnimationTracks::AdvanceAll);

void AnimationTracks::Describe(Type& type) {
  Component::Describe(type);
  type.Field("animations", &AnimationTracks::animations_)
      .Field("triggers", &AnimationTracks::triggers_);
}

bool AnimationTracks::Play(int track, const std::string& name, bool loop) {
  const auto animation = animations_.find(name);
  if (animation == animations_.end()) {
    Console::Error(Owner()->Path() + ": there is no animation " + name);
    return false;
  }
  // Replaces the whole track, stopwatch included, so playing the same name again starts from 0.
  tracks_[track] = {name, loop};
  Pose(animation->second, 0);
  return true;
}

void AnimationTracks::SetTrigger(const std::string& trigger) {
  if (const auto found = triggers_.find(trigger); found != triggers_.end()) {
    Play(0, found->second.animation, found->second.loop);
  } else {
    Console::Error(Owner()->Path() + ": there is no animation trigger " + trigger);
  }
}

std::string AnimationTracks::Playing(int track) const {
  const auto found = tracks_.find(track);
  return found == tracks_.end() ? "" : found->second.animation;
}

void AnimationTracks::AdvanceAll() {
  // Works on a snapshot, since completion handlers may enable, disable or destroy components
  // during the loop.
  for (const auto& tracks : LiveSet<AnimationTracks>::Snapshot()) {
    if (tracks && tracks->IsLive()) tracks->Advance();
  }
}

void AnimationTracks::OnEnable() { LiveSet<AnimationTracks>::Add(this); }

void AnimationTracks::OnDisable() { LiveSet<AnimationTracks>::Remove(this); }

void AnimationTracks::Advance() {
  // Holds copies of the names, because the track may be erased before its end is reported.
  std::vector<std::string> completed;
  for (auto at = tracks_.begin(); at != tracks_.end();) {
    Track& track = at->second;
    const bool at_end = Advance(track);
    if (at_end) completed.push_back(track.animation);
    at = at_end && !track.loop ? tracks_.erase(at) : std::next(at);
  }
  // Only now, because a handler may change the tracks.
  for (const std::string& name : completed) {
    // Asked before each name, since an earlier handler may have destroyed the component.
    if (!IsDestroyed()) RunGuarded([&] { completed_(name); });
  }
}

bool AnimationTracks::Advance(Track& track) {
  const double before = track.age.Seconds();
  if (!track.age.Tick()) return false;
  const double now = track.age.Seconds();
  // The name is known to exist, because `Play` admits no other.
  const Animation& animation = animations_.at(track.animation);
  const double duration = animation.duration;
  // A looping animation without a duration takes the path below, which avoids dividing by zero; it
  // ends at each tick but keeps its track.
  if (track.loop && duration > 0) {
    Pose(animation, static_cast<float>(std::fmod(now, duration)));
    // With a duration of 0.5, going from 0.45 to 0.55 raises the count of full rounds from 0 to 1
    // and poses at 0.05. Several rounds within one frame are reported once.
    return std::floor(now / duration) > std::floor(before / duration);
  }
  // Held at the duration, so a frame that overshoots still leaves the exact last pose.
  Pose(animation, static_cast<float>(std::min(now, duration)));
  return now >= duration;
}

void AnimationTracks::Pose(const Animation& animation, float time) {
  const Ref<Transform>& root = Owner()->Transform();
  for (const Move& move : animation.moves) {
    const Ref<Transform> moved = move.path.empty() ? root : root->Find(move.path);
    if (!moved) continue;
    // A missing curve leaves its property untouched, so what a lower track wrote there remains.
    if (!move.position.IsEmpty()) moved->SetOffset(move.position.At(time));
    if (!move.rotation.IsEmpty()) moved->SetLocalAngles(move.rotation.At(time));
    if (!move.scale.IsEmpty()) moved->SetLocalScale(move.scale.At(time));
  }
}

}  // namespace platform
