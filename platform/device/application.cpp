/*
 * Keeps the running flag and the URL opener in one process-wide state; quitting only clears the
 * flag, which nothing here sets again.
 */
#include "platform/device/application.h"

#include "platform/base/immortal.h"
#include "platform/device/console.h"

namespace platform {
namespace {

struct ApplicationState {
  bool running = true;
  std::function<void(const std::string&)> url_opener;
};

}  // namespace

void Application::Quit() { Immortal<ApplicationState>().running = false; }

bool Application::IsRunning() { return Immortal<ApplicationState>().running; }

void Application::OpenUrl(const std::string& url) {
  Console::Info("Opening " + url);
  // Calls a copy, so an opener that replaces itself through SetUrlOpener is not destroyed while it
  // runs.
  if (const auto opener = Immortal<ApplicationState>().url_opener) opener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
  Immortal<ApplicationState>().url_opener = std::move(opener);
}

}  // namespace platform
