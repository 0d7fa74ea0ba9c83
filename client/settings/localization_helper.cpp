/*
 * Keeps two tables of texts by key, one for start-up and one for the game, and looks a key up in
 * them for the current language. LoadTable fills both; each row holds its text in every language,
 * so a change of language needs no reload. Initialize loads the start-up texts, the language and
 * the fonts, and the game texts follow through InitLocalData or InitLocalDataAsync. The language
 * is kept in the preferences as a number.
 */
#include "client/settings/localization_helper.h"

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_manager.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"

namespace QVLib {
namespace {

using platform::Preferences;
using platform::SystemLanguage;

constexpr const char* kLanguageKey = "GameLanguage";

// English and traditional Chinese have texts, but only a player's own choice selects them.
Language LanguageFor(SystemLanguage system) {
  switch (system) {
    case SystemLanguage::Russian:
      return Language::RU;
    case SystemLanguage::French:
      return Language::FR;
    case SystemLanguage::Vietnamese:
      return Language::VN;
    case SystemLanguage::Spanish:
      return Language::ESLA;
    case SystemLanguage::Portuguese:
      return Language::PEBR;
    case SystemLanguage::Thai:
      return Language::TH;
    case SystemLanguage::Indonesian:
      return Language::ID;
    case SystemLanguage::German:
      return Language::DE;
    default:
      return Language::Chinese;
  }
}

platform::Ref<platform::Font> LoadFont(const std::string& path) {
  return ResourceManager::Instance().Load<platform::Font>(path, EUnloadResType::Time,
                                                          ResourceManager::DEFAULT_EXPIRE_TIME);
}

}  // namespace

std::string LocalizationHelper::FormatString(const std::string& formatTag) {
  return Instance().GetLocalText(formatTag);
}

std::string LocalizationHelper::FormatString(const std::string& formatTag,
                                             std::span<const platform::FormatArg> args) {
  // A key without a text comes back as itself, so the arguments are then applied to the key.
  return platform::FormatComposite(FormatString(formatTag), args);
}

void LocalizationHelper::Initialize() {
  InitPreText();
  LoadConfig();
  InitFonts();
}

void LocalizationHelper::Uninit() {
  // The start-up texts stay, so their keys still resolve, now in Chinese. The saved preference is
  // not touched.
  _curLanguage = _defaultLanguage;
  _dataList.clear();
}

void LocalizationHelper::ChangeLanguage(Language newLang) {
  // The exchange sets the new language and returns the old one, so choosing the current language
  // again writes nothing.
  if (std::exchange(_curLanguage, newLang) != newLang) SaveConfig();
}

void LocalizationHelper::SaveConfig() const {
  // The number is the position in the enum, 4 for FR, so reordering Language would change what
  // players have saved.
  Preferences::SetInt(kLanguageKey, static_cast<int>(_curLanguage));
}

void LocalizationHelper::LoadConfig() {
  const Language suitable = LanguageFor(platform::Device::Current().language);
  // The suitable language is only a fallback and is not saved here, so until a language is saved
  // each start follows the system's.
  _curLanguage =
      static_cast<Language>(Preferences::GetInt(kLanguageKey, static_cast<int>(suitable)));
  platform::Console::Error("_curLanguage = " + LanguageName(_curLanguage));
}

void LocalizationHelper::InitPreText() {
  // LoadTable keeps the rows that are already there, so without this a reload would leave the old
  // texts in place.
  _necessaryDataList.clear();
  InitializeNecessaryLocalizationData("Assets/Contents/Json/Local_PreText.txt");
}

void LocalizationHelper::InitLocalData(const std::vector<std::string>& pathList) {
  // Among the files that follow, the earlier one wins a key that both contain.
  _dataList.clear();
  for (const std::string& path : pathList) {
    QVLogger::Log(path);
    InitializeLocalizationData(path);
  }
}

// The paths are taken by value because the routine goes on in later frames, when a caller's list
// may be gone.
platform::Routine LocalizationHelper::InitLocalDataAsync(
    std::vector<std::string> pathList, std::function<void(int index)> loadedProgress) {
  _dataList.clear();
  for (int i = 0; i < std::ssize(pathList); ++i) {
    InitializeLocalizationData(pathList[i]);
    if (loadedProgress) loadedProgress(i);
    // Between two files the game runs with a partly filled table, and a key not loaded yet falls
    // back to its start-up text or to itself. The wait also follows the last file.
    co_await platform::NextFrame();
  }
}

void LocalizationHelper::InitializeLocalizationData(const std::string& path) {
  LoadTable(path, _dataList);
}

void LocalizationHelper::InitializeNecessaryLocalizationData(const std::string& path) {
  LoadTable(path, _necessaryDataList);
}

void LocalizationHelper::LoadTable(const std::string& path, Table& table) {
  const auto file = ResourceManager::Instance().LoadConfig(path);
  if (!file) {
    // A missing asset is reported by its load, but one whose bundle has only now been requested
    // is not.
    if (ExtraResourceDownloader::Instance().ShouldDownloadFromNetwork(path)) {
      QVLogger::LogError(path + " cannot be loaded before its bundle is downloaded");
    }
    return;
  }
  try {
    for (const auto& row : JsonHelper::LocalJsonToClasses<LocalizationData>(file->Text())) {
      // An existing key is left alone: if two rows share a key, the second is dropped, whether it
      // comes from the same file or a later one.
      table.try_emplace(row.Key, row);
    }
  } catch (const platform::JsonError& error) {
    QVLogger::LogError(path + " is malformed: " + error.what());
  }
}

std::string LocalizationHelper::GetLocalText(const std::string& key) const {
  // The game texts are searched first, so they can replace a start-up text with the same key.
  for (const Table* table : {&_dataList, &_necessaryDataList}) {
    const auto row = table->find(key);
    // The first table that has the key decides. If its row has no text in the current language,
    // the key is returned and the other table is not asked.
    if (row != table->end()) return row->second.GetData(_curLanguage).value_or(key);
  }
  platform::Console::Info("no such key :" + key);
  return key;
}

void LocalizationHelper::InitFonts() {
  Font_Default = LoadFont("Assets/Contents/Fonts/FZY4JW.TTF");
  Font_RU = LoadFont("Assets/Contents/Fonts/Font_RU.TTF");
  Font_VN = LoadFont("Assets/Contents/Fonts/Font_VN.TTF");
  Font_TH = LoadFont("Assets/Contents/Fonts/Font_TH.TTF");
}

}  // namespace QVLib
