/*
 * Checks how text tables and fonts are loaded from a bundle, looked up in the current language and
 * formatted, and how that language is chosen. The fixture packs a bundle and starts the logger,
 * the resource manager and the helper on top of it. The tests then load further tables, switch
 * languages, and judge by the returned texts and the logged lines.
 */
#include "client/settings/localization_helper.h"

#include "client/core/coroutine_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "tests/client/download/on_demand.h"
#include "tests/support/content.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Preferences;
using platform::SystemLanguage;
using QVLib::LocalizationHelper;
using testing::ElementsAre;
using testing::HasSubstr;

class Localization : public support::Sandbox {
 protected:
  Localization() {
    // The key "both" has a different text in each row, so a lookup shows which row won. The table
    // "cut" breaks off inside its array and cannot be parsed, and there is no font file for
    // Font_VN.
    const support::TestBundle bundle{
        "texts.ab",
        {{"Assets/Contents/Json/Local_PreText.txt",
          R"([{"Key": "size", "Chinese": "版本{0}，{1:0.00}MB {2}", "English": "", "DE": "Größe"},
              {"Key": "both", "Chinese": "start-up"}])"},
         {"one", R"([{"Key": "both", "Chinese": "first"}, {"Key": "both", "Chinese": "second"}])"},
         {"two", R"([{"Key": "both", "Chinese": "third"}, {"Key": "more", "Chinese": "多"}])"},
         {"cut", R"([{"Key": "both", "Chinese": "cut"}, )"},
         {"Assets/Contents/Fonts/FZY4JW.TTF", "default"},
         {"Assets/Contents/Fonts/Font_RU.TTF", "ru"},
         {"Assets/Contents/Fonts/Font_TH.TTF", "th"}}};
    // The bundle must be on disk before the resource manager starts, and that must run before the
    // helper, whose Initialize() takes its fonts and first texts from the bundle.
    support::WriteContent(App("Contents"), {bundle, support::ShaderVariantsBundle()});
    QVLib::QVLogger::Instance().Init();
    ResourceManager::Instance().Initialize();
    texts.Initialize();
  }

  LocalizationHelper& texts = LocalizationHelper::Instance();
};

TEST_F(Localization, WhatCannotBeLoadedIsOneLineEachAndTheRestLoads) {
  EXPECT_EQ(texts.Font_Default->Data() + texts.Font_RU->Data() + texts.Font_TH->Data(),
            "defaultruth");
  EXPECT_FALSE(texts.Font_VN);
  // The two tables that fail come first, so "third" proves that loading went on after them.
  texts.InitLocalData({"absent", "cut", "two"});
  EXPECT_EQ(texts.GetLocalText("both"), "third");
  EXPECT_THAT(LinesWith("[ERROR]"),
              ElementsAre(HasSubstr("Font_VN"), HasSubstr("absent"), HasSubstr("cut")));
}

using LocalizationOnDemand = OnDemand;

TEST_F(LocalizationOnDemand, ATableWhoseBundleIsStillToBeDownloadedIsOneLine) {
  Start();
  // Drops what the start has logged, so that the one line found below comes from the table.
  ClearConsole();
  LocalizationHelper::Instance().InitLocalData({"a.txt"});
  EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre(HasSubstr("a.txt")));
}

TEST_F(Localization, TextsAreFormattedAndAMissingOneIsItsKey) {
  EXPECT_EQ(LocalizationHelper::FormatString("size"), "版本{0}，{1:0.00}MB {2}");
  // 0.125 is rounded up to 0.13 by the 0.00 format, and {2} stays because there is no third
  // argument.
  EXPECT_EQ(LocalizationHelper::FormatString("size", "1.2", 0.125), "版本1.2，0.13MB {2}");
  // A key without a text serves as the format itself, so its {0} is still filled.
  EXPECT_EQ(LocalizationHelper::FormatString("no {0}", std::vector<platform::FormatArg>{7}),
            "no 7");
  // An empty text that is present is returned as empty. A row that has no text for the language
  // gives its key.
  for (const auto& [language, text] : {std::pair{Language::DE, "Größe"},
                                       {Language::English, ""},
                                       {Language::FR, "size"},
                                       {Language::Default, "size"},
                                       {Language{12}, "size"}}) {
    texts.SetLanguage(language);
    EXPECT_EQ(texts.GetLocalText("size"), text);
  }
  // The lookups of "size" that fell back to the key logged no such line, because the key itself
  // exists.
  EXPECT_THAT(LinesWith("no such key"), ElementsAre("no such key :no {0}"));
}

TEST_F(Localization, GameTextsGoFirstAndTheirFirstRowWins) {
  texts.InitLocalData({"two"});
  std::vector<int> progress;
  ZR::CoroutineManager::Instance().StartCoroutine(
      texts.InitLocalDataAsync({"one", "two"}, [&](int index) { progress.push_back(index); }));
  // Starting the load has already dropped the table loaded before it, so "more" has no text until
  // the next frame.
  EXPECT_EQ(texts.GetLocalText("more"), "more");
  Step();
  EXPECT_THAT(progress, ElementsAre(0, 1));
  EXPECT_EQ(texts.GetLocalText("more") + texts.GetLocalText("both"), "多first");

  texts.SetLanguage(Language::RU);
  // This also takes the language back from RU: the row has a Chinese text alone, and under RU the
  // lookup would give the key.
  texts.Uninit();
  EXPECT_EQ(texts.GetLocalText("both"), "start-up");
}

TEST_F(Localization, TheSystemLanguageDecidesUntilAChoiceIsSaved) {
  // LoadConfig() logs the language it settled on, and the last error line is that answer.
  const auto chosen = [&] {
    texts.LoadConfig();
    return Errors().back();
  };
  using enum SystemLanguage;
  // English and traditional Chinese systems both get Chinese; the other languages listed have an
  // entry of their own.
  const std::pair<SystemLanguage, std::string> cases[] = {
      {English, "Chinese"}, {ChineseTraditional, "Chinese"},
      {Russian, "RU"},      {French, "FR"},
      {Vietnamese, "VN"},   {Spanish, "ESLA"},
      {Portuguese, "PEBR"}, {Thai, "TH"},
      {Indonesian, "ID"},   {German, "DE"}};
  for (const auto& [system, name] : cases) {
    platform::Device::Current().language = system;
    EXPECT_EQ(chosen(), "_curLanguage = " + name);
  }
  // SetLanguage() does not save, and changing to the language already in use saves nothing either.
  // The switch to TChinese is stored and then outweighs the German system left by the loop.
  texts.SetLanguage(Language::FR);
  texts.ChangeLanguage(Language::FR);
  EXPECT_FALSE(Preferences::Has("GameLanguage"));
  texts.ChangeLanguage(Language::TChinese);
  EXPECT_EQ(chosen(), "_curLanguage = TChinese");
  Preferences::SetInt("GameLanguage", -5);
  EXPECT_EQ(chosen(), "_curLanguage = -5");
}

}  // namespace
