/*
 * Reads the packaged settings once and answers questions about servers and districts from them.
 * The addresses come from the file, while the review flag and the chosen district's name come from
 * the preferences and are read anew on each request. A change to either therefore shows in the
 * next GetLoginServerURL, with nothing to reload.
 */
#include "client/settings/game_settings.h"

#include <algorithm>

#include "client/core/json_helper.h"
#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "platform/device/preferences.h"

namespace ZR {
namespace {

using platform::Preferences;
using District = GameSettings::DistrictServerEntity;

GameSettings ReadSettings() {
  const auto text = ResourceManager::Instance().LoadTextWWWSync("GameSettings.txt");
  try {
    // A missing file is read as an empty text, so it ends at the same error line as a malformed
    // one.
    auto settings = QVLib::JsonHelper::Deserialize<GameSettings>(text.value_or(""));
    if (settings) return std::move(*settings);
  } catch (const platform::JsonError&) {
    // Reported like a missing file.
  }
  QVLib::QVLogger::LogError("本地配置获取失败");
  return {};
}

// The result points into DistrictServers and is valid only while that list is left unchanged.
template <class Matches>
const District* FindDistrict(const GameSettings& settings, Matches matches) {
  if (!settings.DistrictServers) return nullptr;
  for (const District& district : *settings.DistrictServers) {
    if (matches(district)) return &district;
  }
  return nullptr;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

GameSettings& GameSettings::GetInstance() {
  // A failed read is kept as well: the empty settings stay for the rest of the run, and the file
  // is not tried again.
  if (!ms_Instance) ms_Instance = new GameSettings(ReadSettings());
  return *ms_Instance;
}

GameSettings::ServerURL GameSettings::GetLoginServerURL() const {
  if (IsUnderReview()) return GetReviewServer();
  const District* selected = FindSelectedDistrict();
  // A selected district may have no URL of its own, and then the default server is used.
  if (selected && selected->URL) return *selected->URL;
  return {URL_LoginServer, URL_LoginServer_Port};
}

GameSettings::ServerURL GameSettings::GetReviewServer() const {
  return {URL_ReviewServer, URL_ReviewServer_Port};
}

bool GameSettings::IsUnderReview() const {
  // A flag that was never stored counts as False, and so does any value other than 1.
  return Preferences::GetInt(ReviewPrefsKey, GlobalConstant::False) == GlobalConstant::True;
}

void GameSettings::UpdateReviewState(bool isUnderReview) const {
  Preferences::SetInt(ReviewPrefsKey, isUnderReview ? GlobalConstant::True : GlobalConstant::False);
}

const District* GameSettings::FindDistrictServerByName(const std::string& districtName) const {
  // An empty name finds nothing, even if some district in the file has an empty name.
  if (districtName.empty()) return nullptr;
  return FindDistrict(*this, [&](const District& d) { return d.DistrictName == districtName; });
}

const District* GameSettings::FindDistrictServerByCountry(const std::string& country) const {
  if (country.empty()) return nullptr;
  // A listed country beats a district without countries, whatever the order. With A listing none
  // and B listing "FR", "FR" gives B although A comes first, and "DE" gives A.
  const District* listed =
      FindDistrict(*this, [&](const District& d) { return Contains(d.Countries, country); });
  if (listed) return listed;
  return FindDistrict(*this, [](const District& d) { return d.Countries.empty(); });
}

std::optional<std::vector<std::string>> GameSettings::GetAllDistrictName() const {
  if (!DistrictServers) return std::nullopt;
  std::vector<std::string> names;
  for (const District& district : *DistrictServers) {
    if (!Contains(names, district.DistrictName)) names.push_back(district.DistrictName);
  }
  return names;
}

void GameSettings::SaveSelectedDistrictName(const std::string& recommendedDistrictName) const {
  // An unknown name changes neither preference.
  if (!FindDistrictServerByName(recommendedDistrictName)) return;
  Preferences::SetString(District::RecommendedPreferenceKey, recommendedDistrictName);
  // A stored choice counts only while the file still has that district; a name that has left the
  // file is overwritten by the recommended one.
  if (FindSelectedDistrict()) return;
  Preferences::SetString(District::PreferenceKey, recommendedDistrictName);
}

const District* GameSettings::FindSelectedDistrict() const {
  return FindDistrictServerByName(Preferences::GetString(District::PreferenceKey));
}

}  // namespace ZR
