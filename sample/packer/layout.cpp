#include "sample/packer/layout.h"

#include <algorithm>
#include <span>

#include "client/core/json_helper.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_manager.h"
#include "client/update/update_manager.h"
#include "platform/base/digest.h"
#include "platform/base/text.h"
#include "platform/base/zip.h"
#include "sample/packer/bundle_config_writer.h"

namespace sample {
namespace {

using platform::Bytes;
using platform::Md5;
using ZR::EUpdateFileType;
using ZR::UpdateManager;

const std::string kBundles = "Bundles/";
const std::string kPackages = "PackageFiles/";

Bytes Text(const auto& record) { return QVLib::JsonHelper::Serialize(record, true) + "\n"; }

QVLib::ResourceFile Describe(const PackedBundle& bundle) {
  return {QVLib::EResourceFileType::Bundle, bundle.name, std::ssize(bundle.content), bundle.hash};
}

// The files that an update keeps up to date beside the bundles.
FileTree Configs(const Release& release) {
  QVLib::ExtraDownloadManifest extras;
  for (const PackedBundle& bundle : release.bundles) {
    if (!bundle.on_demand) continue;
    extras.ResourceFiles.push_back(Describe(bundle));
    ++extras.TotalFileCount;
    extras.TotalFileSize += std::ssize(bundle.content);
  }
  return {{"AssetBundleConfig.bytes", SerializeBundleConfig(release.config)},
          {QVLib::ExtraResourceDownloader::DEFAILT_EXTRA_DOWNLOAD_MANIFEST, Text(extras)}};
}

// Single files are fetched in this order, so no config arrives before the bundles that it names.
ZR::UpdaterManifest Manifest(const Release& release) {
  ZR::UpdaterManifest manifest{.Version = release.version, .AppVersion = release.app_version};
  auto& files = manifest.Files.emplace();
  const auto add = [&](EUpdateFileType type, const std::string& name, const Bytes& content) {
    const std::string hash = Md5::Of(content);
    files.push_back({type, name, std::ssize(content), hash, hash});
    ++manifest.TotalFileCount;
    manifest.TotalFileSize += std::ssize(content);
  };
  for (const PackedBundle& bundle : release.bundles) {
    if (!bundle.on_demand) add(EUpdateFileType::Bundle, bundle.name, bundle.content);
  }
  for (const auto& [name, content] : Configs(release)) add(EUpdateFileType::Config, name, content);
  return manifest;
}

// What the application package and the mirror both say of a release.
FileTree Settings(const Release& release) {
  FileTree files = Configs(release);
  files[UpdateManager::APPSETTING_FILENAME] = Text(ZR::AppSetting{release.app_version});
  files[UpdateManager::RESSETTING_FILENAME] = Text(ZR::ResSetting{release.version});
  files[UpdateManager::UPDATER_MANIFEST_FILE_NAME] = Text(Manifest(release));
  return files;
}

bool Holds(const Release& release, const PackedBundle& bundle) {
  return std::any_of(release.bundles.begin(), release.bundles.end(), [&](const PackedBundle& own) {
    return own.name == bundle.name && own.hash == bundle.hash;
  });
}

// A package is unzipped over the download folder. It carries the new manifest, which a later update
// by single files starts from, but not the new version: the client writes that when all is in
// place.
ZR::PackageFileEntity AddPackage(const Release& from, const Release& to, FileTree& mirror) {
  ZR::PackageFileEntity package{from.version, to.version, from.version + "_" + to.version + ".zip"};
  platform::ZipWriter archive(/*level=*/0);  // Bundles are compressed already.
  const auto add = [&](const std::string& name, Bytes content) {
    archive.Add({.name = name}, std::move(content));
    ++package.FileCount;
  };
  add(kBundles, {});
  for (const PackedBundle& bundle : to.bundles) {
    if (!bundle.on_demand && !Holds(from, bundle)) add(kBundles + bundle.name, bundle.content);
  }
  for (const auto& [name, content] : Configs(to)) add(name, content);
  add(UpdateManager::UPDATER_MANIFEST_FILE_NAME, Text(Manifest(to)));

  const Bytes& content = mirror[kPackages + package.FileName] = archive.Finish();
  package.FileSize = std::ssize(content);
  package.MD5 = platform::ToUpper(Md5::Of(content));
  return package;
}

}  // namespace

FileTree LayOutContents(const Release& release) {
  FileTree files = Settings(release);
  std::map<std::string, QVLib::ResourceFile> shipped;
  for (const PackedBundle& bundle : release.bundles) {
    if (bundle.on_demand) continue;
    files[kBundles + bundle.name] = bundle.content;
    shipped[bundle.name] = Describe(bundle);
  }
  files[ResourceManager::APP_RESOURCE_CONFIG] = Text(shipped);
  return files;
}

FileTree LayOutMirror(const std::vector<Release>& releases) {
  FileTree mirror;
  for (auto release = releases.begin(); release != releases.end(); ++release) {
    for (const PackedBundle& bundle : release->bundles) {
      mirror[kBundles + bundle.hash] = bundle.content;
    }

    std::vector<ZR::PackageFileEntity> packages;
    for (const Release& earlier : std::span(releases.begin(), release)) {
      packages.push_back(AddPackage(earlier, *release, mirror));
    }

    FileTree settings = Settings(*release);
    settings[UpdateManager::PACKAGE_UDAPTER_MANIFEST_FILENAME] = Text(ZR::PackageUpdaterManifest{
        release->app_version, release->version, releases.front().version, packages});
    // Without the file, every start would ask each mirror for it several times.
    settings[UpdateManager::REDIRECT_RESSETTING_FILENAME] = "";
    for (const auto& [name, content] : settings) mirror[release->version + "/" + name] = content;
  }
  return mirror;
}

}  // namespace sample
