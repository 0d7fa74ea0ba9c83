#pragma once

#include "player/painter.h"

struct SDL_Window;
union SDL_Event;

namespace player {

/// The screen on a desktop: it shows the canvases, its size is the device's, its mouse is the
/// pointer, and closing it quits. While it is open, web addresses go to the browser.
class Window {
 public:
  /// Throws `std::runtime_error`, with one line that says why, when there is no display.
  explicit Window(Painter& painter);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Before a frame.
  void TakeInput();

  /// The frame's drawing step.
  void Draw();

 private:
  void Handle(const SDL_Event& event);

  Painter& painter_;
  SDL_Window* window_ = nullptr;
  bool uncovered_ = true;
};

}  // namespace player
