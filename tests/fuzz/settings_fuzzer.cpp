/*
 * Puts one text through several readers of settings and checks what each should keep true of it.
 * Run first writes the input under the two file names that the resource manager and the downloader
 * look for, then starts the manager. The checks follow: most take the text directly, while
 * CheckFileLists can only see it through those files. Text that is no valid record or version ends
 * its check early and is no failure. The singletons outlive an input, so Run ends by terminating
 * the manager and dropping unused assets.
 */
#include <set>
#include <stdexcept>

#include "client/core/json_helper.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_manager.h"
#include "client/settings/game_settings.h"
#include "client/settings/localization_helper.h"
#include "client/update/code_module_settings.h"
#include "client/update/update_manager.h"
#include "platform/content/asset_cache.h"
#include "platform/world/frame.h"
#include "tests/fuzz/harness.h"
#include "tests/support/files.h"

// The input is given to every reader of settings, whichever file it looks like.

namespace {

using fuzz::Require;
using QVLib::JsonHelper;

// Nothing when the text is no such record.
template <class Record>
std::optional<Record> ReadAndRewrite(std::string_view text) {
  std::optional<Record> record;
  try {
    record = JsonHelper::Deserialize<Record>(text);
  } catch (const platform::JsonError&) {
    return std::nullopt;
  }
  // Outside the try on purpose: once the text was accepted, a JsonError from reading back our own
  // output must escape and count as a failure. The two sides are compared as JSON, so a Record
  // needs no equality of its own.
  const std::string written = JsonHelper::Serialize(record, true);
  Require(platform::ToJson(JsonHelper::Deserialize<Record>(written)) == platform::ToJson(record),
          "a record that is written reads back the same");
  return record;
}

void CheckGameSettings(std::string_view text) {
  const auto settings = ReadAndRewrite<ZR::GameSettings>(text);
  if (!settings || !settings->DistrictServers) return;
  // With DistrictServers present the list of names must exist too, since value() throws on an
  // empty optional.
  const auto names = settings->GetAllDistrictName().value();
  Require(std::set(names.begin(), names.end()).size() == names.size(), "a district is named once");
  for (const auto& district : *settings->DistrictServers) {
    // An empty name or country is exempt, as there is nothing to look up.
    Require(
        district.DistrictName.empty() || settings->FindDistrictServerByName(district.DistrictName),
        "a district is found by its name");
    for (const std::string& country : district.Countries) {
      Require(country.empty() || settings->FindDistrictServerByCountry(country),
              "a listed country has a district");
    }
  }
}

void CheckTextTable(std::string_view text) {
  support::WriteFile(fuzz::Scratch() + "/app/Resources/Table.txt", text);
  auto& texts = QVLib::LocalizationHelper::Instance();
  texts.InitLocalData({"Table.txt"});
  texts.SetLanguage(Language::English);

  const auto rows = ReadAndRewrite<std::vector<QVLib::LocalizationData>>(text);
  if (!rows) return;
  std::set<std::string> seen;
  for (const QVLib::LocalizationData& row : *rows) {
    // Later rows with a key already seen are skipped, because the text comes from the first one.
    if (!seen.insert(row.Key).second) continue;
    const std::string plain = texts.GetLocalText(row.Key);
    // A row without English text shows its key instead.
    Require(plain == row.English.value_or(row.Key), "the first row of a key gives its text");
    const std::string filled = texts.FormatString(row.Key, "name", -1234567, 0.995f, 1e30);
    // Text without a brace must come back unchanged despite the four arguments: "Hi" stays "Hi",
    // while "{0}" may change.
    Require(filled == plain || plain.find_first_of("{}") != plain.npos,
            "filling changes only placeholders");
  }
}

void CheckFileLists() {
  auto& downloader = QVLib::ExtraResourceDownloader::Instance();
  downloader.Initialize({});
  if (const auto group = downloader.DefaultDownloadGroup()) {
    for (const auto& entity : group->Entities) {
      Require(downloader.GetDownloadResourceFile(entity.FileName, QVLib::EResourceFileType::Bundle),
              "only the manifest's files are queued");
    }
  }
  downloader.Terminate();
}

// Nothing stands for a version that cannot be read. Other exceptions pass through.
std::optional<int> Compare(std::string_view lhs, std::string_view rhs) {
  try {
    return ZR::UpdateManager::CompareVersionNumber(lhs, rhs);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// The text is two versions, with a "<" between them.
void CheckVersions(std::string_view text) {
  // Only the outer pieces count: "1<2<3" compares 1 with 3.
  const auto versions = platform::Split(text, '<');
  const auto order = Compare(versions.front(), versions.back());
  const auto reverse = Compare(versions.back(), versions.front());
  // If one order gives -1 the other must give 1, and if one is refused the other must be too.
  Require(order ? reverse == -*order : !reverse, "versions compare the same either way round");
  Require(Compare(versions.front(), versions.front()).value_or(0) == 0, "a version equals itself");
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  // The allowance grows with the input: for 1000 bytes it is 1048576 + 2048000 = 3096576. It lasts
  // until Run returns, so the clean-up falls under it as well.
  const HeapLimit limit((1 << 20) + 2048 * input.size());
  for (const char* name : {ResourceManager::APP_RESOURCE_CONFIG,
                           QVLib::ExtraResourceDownloader::DEFAILT_EXTRA_DOWNLOAD_MANIFEST}) {
    support::WriteFile(ResourceManager::AppContentPath() + "/" + name, input);
  }
  ResourceManager::Instance().Initialize();

  CheckGameSettings(input);
  CheckTextTable(input);
  CheckFileLists();
  CheckVersions(input);
  ReadAndRewrite<ZR::CodeModuleSettings>(input);

  ResourceManager::Instance().Terminate();
  platform::UnloadUnusedAssets();
  platform::RunFrame(0);
}
