#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/stage/curve.h"
#include "platform/stage/stopwatch.h"
#include "platform/world/component.h"

namespace platform {

/// Plays named animations that move its object and the descendants, on the game clock and while it
/// is live. Each track plays one at a time; where two move the same thing, the higher track shows.
///
///     {"type": "AnimationTracks",
///      "animations": {"run": {"duration": 0.5, "moves": [
///          {"path": "body/leg", "position": CURVE, "rotation": CURVE, "scale": CURVE}]}},
///      "triggers": {"Go": {"animation": "run", "loop": true}}}
///
/// A path leads down from the object, and "" is the object itself; one that leads nowhere moves
/// nothing. Each `Curve` holds three numbers over seconds and may be left out. A position is
/// relative to the object's anchor, if it has one, and a rotation is in degrees.
class AnimationTracks final : public Component {
 public:
  static void Describe(Type& type);

  /// Replaces what the track plays, which is then not reported, and takes the first pose at once.
  /// An unknown name is an error line and answers false.
  bool Play(int track, const std::string& name, bool loop);

  /// Plays on track 0 what the content gives for that trigger. An unknown one is an error line.
  void SetTrigger(const std::string& trigger);

  /// The empty text when the track plays nothing.
  std::string Playing(int track) const;

  /// Raised with an animation's name in each frame in which it reaches its end, looping or not.
  Event<const std::string&>& Completed() { return completed_; }

  /// The frame's step.
  static void AdvanceAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Move {
    std::string path;
    Curve<Vector3> position;
    Curve<Vector3> rotation;
    Curve<Vector3> scale;

    PLATFORM_JSON_FIELDS(path, position, rotation, scale)
  };

  struct Animation {
    float duration = 0;
    std::vector<Move> moves;

    PLATFORM_JSON_FIELDS(duration, moves)
  };

  struct Trigger {
    std::string animation;
    bool loop = false;

    PLATFORM_JSON_FIELDS(animation, loop)
  };

  struct Track {
    std::string animation;
    bool loop = false;
    Stopwatch age;
  };

  void Advance();

  /// Answers whether the animation reached its end.
  bool Advance(Track& track);

  void Pose(const Animation& animation, float time);

  std::map<std::string, Animation> animations_;
  std::map<std::string, Trigger> triggers_;
  std::map<int, Track> tracks_;
  Event<const std::string&> completed_;
};

}  // namespace platform
