#pragma once

#include <string>

/// The values are stored in the preferences. Each but `Default` names a column of the text tables.
enum class Language { Default, Chinese, English, TChinese, FR, RU, VN, ESLA, PEBR, TH, ID, DE };

/// The member's name, or the decimal value when it is no member.
std::string LanguageName(Language language);
