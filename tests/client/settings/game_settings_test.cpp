/*
 * Writes a settings file into the sandbox and checks which login server comes out of it, how a
 * country finds its district, and what is left when the file cannot be used. Read() has to write
 * the file before it asks for the instance. LoginServer() asks that instance again on each call,
 * so a preference changed in between shows up in the next answer.
 */
#include "client/settings/game_settings.h"

#include "client/core/qv_logger.h"
#include "platform/device/preferences.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Preferences;
using testing::ElementsAre;
using ZR::GameSettings;

class Settings : public support::Sandbox {
 protected:
  GameSettings& Read() {
    // The two Asia entries differ in country and address, so a result tells which one was found.
    // World has neither countries nor a URL.
    support::WriteFile(App("Contents/GameSettings.txt"), R"({
        "URL_LoginServer": "default", "URL_LoginServer_Port": 1,
        "URL_ReviewServer": "review", "URL_ReviewServer_Port": 2,
        "DistrictServers": [
          {"DistrictName": "Asia", "Countries": ["VN"], "URL": {"IPAddress": "asia", "Port": 3}},
          {"DistrictName": "World"},
          {"DistrictName": "Asia", "Countries": ["TH"], "URL": {"IPAddress": "twin", "Port": 4}}]})");
    return GameSettings::GetInstance();
  }

  static std::string LoginServer() {
    const auto server = GameSettings::GetInstance().GetLoginServerURL();
    return server.IPAddress + ":" + std::to_string(server.Port);
  }
};

TEST_F(Settings, ReviewGoesBeforeTheDistrictAndThatBeforeTheDefault) {
  const GameSettings& settings = Read();
  EXPECT_EQ(LoginServer(), "default:1");
  // Gone is no district and World has no URL, so both end at the default server.
  for (const auto& [district, server] :
       {std::pair{"Gone", "default:1"}, {"World", "default:1"}, {"Asia", "asia:3"}}) {
    Preferences::SetString("Last_Select_District_Name", district);
    EXPECT_EQ(LoginServer(), server);
  }
  settings.UpdateReviewState(true);
  EXPECT_EQ(LoginServer(), "review:2");
  // A stored 2 does not count as under review, so Asia, still saved from the loop, decides again.
  Preferences::SetInt("IS_UNDER_REVIEW", 2);
  EXPECT_EQ(LoginServer(), "asia:3");
}

TEST_F(Settings, ACountryThatNoDistrictListsGoesToOneWithoutCountries) {
  GameSettings& settings = Read();
  EXPECT_THAT(settings.GetAllDistrictName().value(), ElementsAre("Asia", "World"));
  EXPECT_EQ(settings.FindDistrictServerByCountry("TH")->URL->IPAddress, "twin");
  // Codes are compared with their case: "th" is in no list and lands in World.
  EXPECT_EQ(settings.FindDistrictServerByCountry("th")->DistrictName, "World");
  EXPECT_FALSE(settings.FindDistrictServerByCountry(""));
  settings.DistrictServers->at(1).Countries = {"DE"};
  EXPECT_FALSE(settings.FindDistrictServerByCountry("FR"));
}

TEST_F(Settings, ARecommendationNeverReplacesAValidChoice) {
  const GameSettings& settings = Read();
  Preferences::SetString("Last_Select_District_Name", "Gone");
  // Asia may replace Gone, which names no district. After that World goes to the recommendation
  // and Unknown changes neither entry.
  for (const char* name : {"Asia", "World", "Unknown"}) settings.SaveSelectedDistrictName(name);
  EXPECT_EQ(Preferences::GetString("Last_Select_District_Name"), "Asia");
  EXPECT_EQ(Preferences::GetString("Recommended_Select_District_Name"), "World");
}

class UnusableSettings : public Settings, public testing::WithParamInterface<const char*> {};

TEST_P(UnusableSettings, AreOneLineAndAnEmptyRecord) {
  QVLib::QVLogger::Instance().Init();
  // A null parameter leaves the file unwritten. The other text is valid JSON with an array as its
  // version, and then even its login server "a" is not kept.
  if (GetParam()) support::WriteFile(App("Contents/GameSettings.txt"), GetParam());
  EXPECT_EQ(LoginServer(), ":0");
  EXPECT_FALSE(GameSettings::GetInstance().GetAllDistrictName());
  EXPECT_THAT(Infos(), ElementsAre("[ERROR]:本地配置获取失败"));
}

INSTANTIATE_TEST_SUITE_P(MissingOrMalformed, UnusableSettings,
                         testing::Values(nullptr, R"({"URL_LoginServer": "a", "Version": []})"));

}  // namespace
