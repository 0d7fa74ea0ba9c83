#pragma once

#include <array>
#include <optional>
#include <string>

#include "client/settings/language.h"
#include "platform/base/json_mapping.h"

namespace QVLib {

/// One row of a text table file, which is a JSON array of them.
struct LocalizationData {
  std::string Key;
  std::optional<std::string> Chinese, English, TChinese, FR, RU, VN, ESLA, PEBR, TH, ID, DE;

  PLATFORM_JSON_FIELDS(Key, Chinese, English, TChinese, FR, RU, VN, ESLA, PEBR, TH, ID, DE)
};

/// One row as it is held in memory.
struct LocalizationDataInfo {
  explicit LocalizationDataInfo(const LocalizationData& row)
      : Key(row.Key), DataDic{row.Chinese, row.English, row.TChinese, row.FR, row.RU, row.VN,
                              row.ESLA,    row.PEBR,    row.TH,       row.ID, row.DE} {}

  /// Nothing when the language has no column, or the row no text in it.
  std::optional<std::string> GetData(Language lang) const {
    if (lang < Language::Chinese || lang > Language::DE) return std::nullopt;
    return DataDic[static_cast<size_t>(lang) - static_cast<size_t>(Language::Chinese)];
  }

  std::string Key;
  /// From `Language::Chinese` to `Language::DE`.
  std::array<std::optional<std::string>, 11> DataDic;
};

}  // namespace QVLib
