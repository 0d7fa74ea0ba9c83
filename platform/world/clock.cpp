#include "platform/world/clock.h"

namespace platform {
namespace {

// Summed in double precision: in single precision short frames stop counting after some hours.
double game_time = 0;
double frame_time = 0;
double real_time = 0;
double scene_start = 0;
double time_scale = 1;
uint64_t frame_count = 0;

}  // namespace

float Clock::GameTime() { return static_cast<float>(game_time); }

float Clock::FrameTime() { return static_cast<float>(frame_time); }

float Clock::RealTime() { return static_cast<float>(real_time); }

float Clock::SceneTime() { return static_cast<float>(game_time - scene_start); }

uint64_t Clock::FrameCount() { return frame_count; }

void Clock::SetTimeScale(float scale) { time_scale = scale; }

void detail::AdvanceClocks(double seconds) {
  frame_time = seconds * time_scale;
  game_time += frame_time;
  real_time += seconds;
  ++frame_count;
}

void detail::RestartSceneTime() { scene_start = game_time; }

}  // namespace platform
