#pragma once

#include <string>

namespace support {

/// Puts "Fonts/Latin.ttf", "Fonts/Chinese.ttf" and "Fonts/Thai.ttf" among the built-in resources of
/// an application package.
void InstallFonts(const std::string& app_folder);

/// Those three as a template's list, for a canvas's "fallback_fonts".
inline const std::string kAllFonts =
    R"([{"asset": "Fonts/Latin.ttf"}, {"asset": "Fonts/Chinese.ttf"}, {"asset": "Fonts/Thai.ttf"}])";

}  // namespace support
