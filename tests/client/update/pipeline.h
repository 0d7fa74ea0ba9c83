#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/update/update_manager.h"
#include "tests/support/login_server.h"
#include "tests/support/mirror.h"
#include "tests/support/sandbox.h"

namespace ZR {

/// An installation of application 2.0.0 with the resources 1.0.0, and servers that offer 1.1.0 with
/// neither a package nor any files yet. The login server names `primary`; `backup` is the
/// configured root.
class Pipeline : public support::Sandbox {
 protected:
  using Files = std::map<std::string, platform::Bytes>;
  using Statuses = std::vector<UpdateStatus>;

  Pipeline();
  void TearDown() override;

  /// On both mirrors: a path from the root, and a file of the version's folder.
  void Serve(const std::string& path, const platform::Bytes& content);
  void ServeConfig(const std::string& name, const platform::Bytes& content);

  /// Starts as a launcher does. `HAVE_UPDATE` is answered in the next frame while `go_ahead` is
  /// set.
  void Start();
  [[nodiscard]] bool PumpUntil(const std::function<bool()>& done);

  /// `Start`, then frames until the pipeline has ended and a few more. Answers `Seen`.
  Statuses Run();
  Statuses RunOn();

  /// The statuses since `Start`, with each run of progress events as one.
  Statuses Seen() const;
  bool Saw(UpdateStatus status) const;
  UpdatingEventArgs Last(UpdateStatus status) const;

  std::string Stored(const std::string& name) const { return Data("Contents/" + name); }

  /// All files of the data folder, by their path from the download folder.
  Files StoredFiles() const;
  void ForgetStoredFiles() const;

  /// The version that the next start would find.
  std::string InstalledVersion() const;

  /// The requests for paths that begin with `prefix`, each as its path and then any range.
  static support::Lines Asked(const support::Mirror& mirror, const std::string& prefix);

  UpdateManager& manager = UpdateManager::Instance();
  support::Mirror primary;
  support::Mirror backup;
  support::LoginServer login;

  bool go_ahead = true;
  std::vector<UpdatingEventArgs> events;
  /// Called for each event, after it is recorded.
  std::function<void(const UpdatingEventArgs&)> on_event;
};

/// Makes writes fail beyond this size of file, as a full disk would, for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
};

void PrintTo(UpdateStatus status, std::ostream* out);

}  // namespace ZR
