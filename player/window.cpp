/*
 * Shows the painter's picture in an SDL window and passes mouse, close and resize events on to the
 * application. `TakeInput` handles the waiting events before a frame, and `Draw` copies the
 * picture to the window afterwards. A resize is written to the device's screen size, which the
 * painter reads at its next paint, so the picture follows the window.
 */
#include "player/window.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/base/text.h"
#include "platform/device/application.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/ui/pointer.h"
#include "player/surface.h"

namespace player {
namespace {

using platform::Application;
using platform::Device;
using platform::Pointer;

void SetHints() {
  // Left to choose, SDL settles for a driver that shows nothing.
  const bool only_wayland = std::getenv("WAYLAND_DISPLAY") && !std::getenv("DISPLAY");
  // The driver is picked in `SDL_Init`, so this has to come before it. X11 is used whenever
  // `DISPLAY` is set, even beside Wayland.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, only_wayland ? "wayland" : "x11");
  // X11 takes the finished picture without a graphics driver.
  if (!only_wayland) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The click that brings the window to the front also reaches the scene.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL 2 holds the screensaver off by default; `Draw` decides about it instead.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// The desktop's opener would also run files and take options, so it is given web addresses only.
void OpenInBrowser(const std::string& url) {
  const std::string lower = platform::ToLower(url);
  // The lower-case copy serves the test alone; the address is opened as it was given.
  if (!lower.starts_with("http://") && !lower.starts_with("https://")) {
    platform::Console::Error("Not a web address: " + url);
  } else if (SDL_OpenURL(url.c_str()) != 0) {
    platform::Console::Error("Cannot open " + url + ": " + SDL_GetError());
  }
}

void MovePointer(int x, int y) {
  // SDL counts rows from the top and the pointer from the bottom, at pixel middles: in a height of
  // 600, row 0 becomes 599.5.
  Pointer::MoveTo({x + 0.5f, Device::Current().screen_size.y - y - 0.5f});
}

}  // namespace

Window::Window(Painter& painter) : painter_(painter) {
  SetHints();
  const platform::Vector2Int size = Device::Current().screen_size;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    window_ = SDL_CreateWindow("Foyer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, SDL_WINDOW_RESIZABLE);
  }
  if (!window_) {
    // Copied first, because `SDL_Quit` can clear the message. The cleanup is done here since the
    // destructor does not run when a constructor throws.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("no display for the window (" + reason + "); --headless needs none");
  }
  Application::SetUrlOpener(OpenInBrowser);
}

Window::~Window() {
  Application::SetUrlOpener(nullptr);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Window::TakeInput() {
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void Window::Draw() {
  Device::Current().keep_screen_awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  // `Paint` stands first so that it runs even when the window was uncovered; the other way round,
  // an old picture could be shown.
  if (!painter_.Paint() && !uncovered_) return;
  // Asked for at each drawing, as a resize makes the previous surface invalid.
  SDL_Surface* const surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_BlitSurface(ViewOf(painter_.Picture()).get(), nullptr, surface, nullptr);
  // A failed update leaves the flag set, so the next call tries again even if the scene stands
  // still.
  uncovered_ = SDL_UpdateWindowSurface(window_) != 0;
}

void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // Moves first, so that the press or release counts where the button was used.
      MovePointer(event.button.x, event.button.y);
      event.button.state == SDL_PRESSED ? Pointer::Press() : Pointer::Release();
      break;
    case SDL_WINDOWEVENT:
      // The window may have lost its contents, so the next `Draw` shows the picture even when it
      // is unchanged.
      uncovered_ = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) Pointer::Withdraw();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Device::Current().screen_size = {std::max(event.window.data1, 1),
                                         std::max(event.window.data2, 1)};
      }
      break;
  }
}

}  // namespace player
