#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/qv_singleton.h"
#include "client/settings/localization_data.h"
#include "platform/base/format.h"
#include "platform/content/assets.h"
#include "platform/world/routine.h"

namespace QVLib {

/// The current language, the texts and the fonts. The start-up texts are there from the launch; the
/// game texts, which the game logic loads, go before them. In each table the first row of a key
/// wins. A file that cannot be loaded is an error line and adds nothing. Main thread only.
class LocalizationHelper : public QVSingleton<LocalizationHelper> {
 public:
  platform::Ref<platform::Font> Font_Default;
  platform::Ref<platform::Font> Font_RU;
  platform::Ref<platform::Font> Font_VN;
  platform::Ref<platform::Font> Font_TH;

  /// The text as it stands, braces included.
  static std::string FormatString(const std::string& formatTag);

  /// The text with its placeholders filled; see `platform::FormatComposite`.
  static std::string FormatString(const std::string& formatTag,
                                  std::span<const platform::FormatArg> args);

  template <std::convertible_to<platform::FormatArg>... Args>
  static std::string FormatString(const std::string& formatTag, const Args&... args) {
    const platform::FormatArg values[] = {args...};
    return FormatString(formatTag, std::span<const platform::FormatArg>(values));
  }

  /// Loads the start-up texts and the fonts, and chooses the language. After
  /// `ResourceManager::Initialize`.
  void Initialize();

  /// Returns to the default language and drops the game texts.
  void Uninit();

  Language CurLanguage() const { return _curLanguage; }

  /// For this run only.
  void SetLanguage(Language newLang) { _curLanguage = newLang; }

  /// Saves the language too, when it is another.
  void ChangeLanguage(Language newLang);

  void SaveConfig() const;

  /// Takes the saved language, or else the one that suits the system's.
  void LoadConfig();

  /// Replace the start-up texts, and the game texts.
  void InitPreText();
  void InitLocalData(const std::vector<std::string>& pathList);

  /// Replaces the game texts with one file a frame, and reports the index of each.
  platform::Routine InitLocalDataAsync(std::vector<std::string> pathList,
                                       std::function<void(int index)> loadedProgress);

  /// Add one file to the game texts, and to the start-up texts.
  void InitializeLocalizationData(const std::string& path);
  void InitializeNecessaryLocalizationData(const std::string& path);

  /// The key itself when there is no text for it in the current language.
  std::string GetLocalText(const std::string& key) const;

  void InitFonts();

 private:
  using Table = std::unordered_map<std::string, LocalizationDataInfo>;

  static constexpr Language _defaultLanguage = Language::Chinese;

  static void LoadTable(const std::string& path, Table& table);

  Language _curLanguage = _defaultLanguage;
  Table _dataList;
  Table _necessaryDataList;
};

}  // namespace QVLib
