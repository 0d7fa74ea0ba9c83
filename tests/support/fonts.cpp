/*
 * Copies three font files into an application package, under the fixed names that kAllFonts lists;
 * the two must change together.
 */
#include "tests/support/fonts.h"

#include "platform/base/files.h"
#include "tests/support/files.h"

namespace support {

void InstallFonts(const std::string& app_folder) {
  const std::string folder = app_folder + "/Resources/Fonts/";
  WriteFile(folder + "Latin.ttf", platform::ReadFile(LATIN));
  WriteFile(folder + "Chinese.ttf", platform::ReadFile(CHINESE));
  WriteFile(folder + "Thai.ttf", platform::ReadFile(THAI));
}

}  // namespace support
