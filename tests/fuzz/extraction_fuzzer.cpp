#include <filesystem>
#include <map>

#include "client/update/zip_manager.h"
#include "platform/world/frame.h"
#include "tests/fuzz/harness.h"
#include "tests/support/files.h"

// The input is an archive. It is extracted twice: at once, and frame by frame.

namespace {

namespace fs = std::filesystem;
using fuzz::Require;
using platform::ZipEntry;

constexpr const char* kPassword = "secret";

struct Witness final : ZR::IUnzipCallback {
  // A larger entry would only take longer.
  bool OnPreUnzip(const ZipEntry& entry) override { return entry.size <= 2 << 20; }
  void OnProgressUnzip(const ZipEntry&, int) override {}
  void OnPostUnzip(const ZipEntry& entry) override {
    // The slash makes "a/b" and "a/b/." the same name.
    sizes[fs::path(entry.name + "/").lexically_normal().parent_path()] = entry.size;
  }
  void OnFinishedUnzip(bool success) override { results.push_back(success); }

  std::map<std::string, uint64_t> sizes;
  std::vector<bool> results;
};

// Deep enough that a name which climbs out still lands where it is seen.
std::string OutputFolder(const std::string& root) { return root + "/1/2/3/4/out"; }

void CheckOutput(const std::string& root, const Witness& witness) {
  Require(witness.results.size() == 1, "the end is reported exactly once");
  const std::string inside = OutputFolder(root) + "/";
  std::map<std::string, uint64_t> sizes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path();
    const fs::file_type type = entry.symlink_status().type();
    Require(path.starts_with(inside) || inside.starts_with(path + "/"),
            "nothing is written outside the folder");
    if (type == fs::file_type::directory) continue;
    Require(type == fs::file_type::regular && entry.hard_link_count() == 1, "no link is made");
    sizes[path.substr(inside.size())] = entry.file_size();
  }
  Require(sizes == witness.sizes, "the files are those that were reported, each one whole");
}

template <class Extract>
std::shared_ptr<Witness> Checked(const std::string& root, Extract extract) {
  const auto witness = std::make_shared<Witness>();
  fs::create_directory(root);
  extract(OutputFolder(root), witness);
  CheckOutput(root, *witness);
  return witness;
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  const std::string archive = Scratch() + "/package.zip";
  support::WriteFile(archive, input);
  auto& manager = ZR::ZIPManager::Instance();
  // Room for the buffers and for the largest dictionary of bzip2, whatever the entries hold.
  const HeapLimit limit((6 << 20) + 64 * input.size());

  const auto at_once = Checked(Scratch() + "/once", [&](const auto& folder, const auto& witness) {
    manager.UnzipFile(archive, folder, kPassword, witness);
  });
  const auto stepped = Checked(Scratch() + "/step", [&](const auto& folder, const auto& witness) {
    manager.UnzipFileAsync(archive, folder, kPassword, witness);
    while (witness->results.empty()) platform::RunFrame(0);
  });
  Require(at_once->results == stepped->results && at_once->sizes == stepped->sizes,
          "both ways of extracting agree");
}
