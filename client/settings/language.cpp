/*
 * Uses the enum's value as an index, so kNames must list the names in the order of Language's
 * members.
 */
#include "client/settings/language.h"

#include <array>

std::string LanguageName(Language language) {
  static constexpr std::array kNames{"Default", "Chinese", "English", "TChinese", "FR", "RU",
                                     "VN",      "ESLA",    "PEBR",    "TH",       "ID", "DE"};
  const int value = static_cast<int>(language);
  return value >= 0 && value < std::ssize(kNames) ? kNames[value] : std::to_string(value);
}
