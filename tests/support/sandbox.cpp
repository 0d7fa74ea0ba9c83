/*
 * Gives a test its own device folders and drives the platform frame by frame from the test's
 * thread. Console lines arrive through a sink and are kept under a mutex, and the query methods
 * hand out copies of them through Select.
 */
#include "tests/support/sandbox.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/content/builtin_resources.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/frame.h"
#include "platform/world/template.h"

namespace support {

using platform::Console;

Sandbox::Sandbox() {
  auto& device = platform::Device::Current();
  if (!device.app_folder.empty()) {
    // A folder that is already set shows that an earlier fixture has used this process's device.
    throw std::logic_error("one test to a process: use ctest, or --gtest_filter");
  }
  std::filesystem::create_directory(device.app_folder = folder_ / "app");
  std::filesystem::create_directory(device.data_folder = folder_ / "data");
  Console::SetSink([this](Console::Level level, std::string_view text) {
    // Lines may come from other threads while the test reads them.
    const std::lock_guard lock(mutex_);
    lines_.push_back({level == Console::Level::Error, std::string(text)});
  });
}

Sandbox::~Sandbox() {
  // The sink holds a pointer to this object, so it must go before the members do.
  Console::SetSink(nullptr);
  if (!HasFailure()) return;
  for (const Line& line : lines_) std::cout << (line.is_error ? "E " : "I ") << line.text << '\n';
}

void Sandbox::TearDown() { platform::DestroyWorld(); }

void Sandbox::Step(int frames, double seconds_each) {
  for (int i = 0; i < frames; ++i) platform::RunFrame(seconds_each);
}

bool Sandbox::StepUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    // The condition is tested before the clock, so one that already holds runs no frame.
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Zero seconds pass in each frame, so a long wait moves no timer of the scene.
    platform::RunFrame(0);
    // The short sleep leaves the processor to the thread or socket awaited.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

platform::Ref<platform::SceneObject> Sandbox::Build(const std::string& template_json) {
  return platform::Template::Parse(template_json, platform::BuiltinResources::LoadFile)->Clone();
}

Lines Sandbox::Infos() const {
  return Select([](const Line& line) { return !line.is_error; });
}

Lines Sandbox::Errors() const {
  return Select([](const Line& line) { return line.is_error; });
}

Lines Sandbox::LinesWith(std::string_view text) const {
  return Select([&](const Line& line) { return line.text.find(text) != text.npos; });
}

void Sandbox::ClearConsole() {
  const std::lock_guard lock(mutex_);
  lines_.clear();
}

Lines Sandbox::Select(const std::function<bool(const Line&)>& wanted) const {
  // The lock is held while `wanted` runs and is not recursive, so a predicate must not write to
  // the console.
  const std::lock_guard lock(mutex_);
  Lines texts;
  for (const Line& line : lines_) {
    if (wanted(line)) texts.push_back(line.text);
  }
  return texts;
}

}  // namespace support
