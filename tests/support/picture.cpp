/*
 * Reads, searches and writes PNG pictures, and takes screenshots by running the player on a
 * one-scene setup. Pixels are held as one integer each, row by row from the bottom, so places
 * found in a picture count from the lower left, as the pointer gestures do.
 */
#include "tests/support/picture.h"

#include <fmt/core.h>
#include <png.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/process.h"

namespace support {

Picture::Picture(const std::string& path) {
  png_image image{.version = PNG_IMAGE_VERSION};
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_BGRA;
    size_ = platform::Vector2Int(image.width, image.height);
    pixels_.resize(image.width * image.height);
    // The negative stride stores the rows bottom-up. It counts components, four to a pixel, so a
    // width of 100 gives -400.
    png_image_finish_read(&image, nullptr, pixels_.data(), -4 * size_.x, nullptr);
  }
  // One check covers both steps, since libpng notes either failure in the image.
  if (PNG_IMAGE_FAILED(image)) throw std::runtime_error(path + ": " + image.message);
  for (Rgb& pixel : pixels_) pixel &= 0xffffff;
}

std::vector<platform::Vector2Int> Picture::Find(Rgb color, int tolerance) const {
  std::vector<platform::Vector2Int> places;
  for (int i = 0; i < std::ssize(pixels_); ++i) {
    const auto near = [&](int shift) {
      // Compares one 8-bit channel: with a tolerance of 2, 0x10 matches 0x12 but not 0x13.
      return std::abs(uint8_t(pixels_[i] >> shift) - uint8_t(color >> shift)) <= tolerance;
    };
    // In a picture 100 wide, index 205 is x 5, y 2.
    if (near(0) && near(8) && near(16)) places.emplace_back(i % size_.x, i / size_.x);
  }
  return places;
}

// Takes rows from the top down, the reverse of how Picture stores them. The width must be above 0;
// 6 pixels at width 3 make 2 rows.
platform::Bytes MakePng(int width, const std::vector<Rgb>& pixels) {
  std::vector<uint32_t> opaque;
  for (const Rgb pixel : pixels) opaque.push_back(pixel | 0xff000000);
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(width),
                  .height = static_cast<png_uint_32>(pixels.size() / width),
                  .format = PNG_FORMAT_BGRA};
  // This is an upper bound; the write replaces it with the true size, to which the buffer is then
  // cut.
  size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  platform::Bytes file(size, '\0');
  png_image_write_to_memory(&image, file.data(), &size, 0, opaque.data(), 0, nullptr);
  return file.substr(0, size);
}

Picture Screenshot(const std::string& app_folder, const std::string& root_json,
                   platform::Vector2Int screen) {
  WriteFile(app_folder + "/Scenes/screenshot.json", R"({"objects": [)" + root_json + "]}");
  const TempFolder folder;
  // A path in this variable lets the image outlive the temporary folder, which goes when the
  // function returns.
  const char* const kept = std::getenv("FOYER_KEEP_SCREENSHOT");
  const std::string file = kept ? kept : folder / "screenshot.png";
  Process player({BuildPath("bin/foyer-player"), "--headless", "--app", app_folder, "--data",
                  folder / "data", "--scene", "screenshot", "--screen",
                  fmt::format("{}x{}", screen.x, screen.y), "--timeout", "0", "--screenshot",
                  file});
  // The time-out after the first frame is the one line that it may write on standard error.
  const int status = player.Wait();
  // Success here means status 1 with exactly this message, because the zero time-out is what ends
  // the player.
  if (status != 1 || player.ErrorOutput() != "foyer-player: timed out after 0 s\n") {
    throw std::runtime_error(player.ErrorOutput());
  }
  return Picture(file);
}

}  // namespace support
