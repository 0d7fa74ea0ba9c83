#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_mapping.h"

namespace ZR {

/// The packaged "GameSettings.txt", and the choice of the login server that follows from it and
/// from the stored preferences. Main thread only.
class GameSettings {
 public:
  struct ServerURL {
    /// A host name or an address.
    std::string IPAddress;
    int Port = 0;

    PLATFORM_JSON_FIELDS(IPAddress, Port)
  };

  struct DistrictServerEntity {
    static constexpr const char* PreferenceKey = "Last_Select_District_Name";
    static constexpr const char* RecommendedPreferenceKey = "Recommended_Select_District_Name";

    std::string DistrictName;
    /// A district without countries serves all that no other lists.
    std::vector<std::string> Countries;
    std::optional<ServerURL> URL;

    PLATFORM_JSON_FIELDS(DistrictName, Countries, URL)
  };

  /// The values of the review flag.
  struct GlobalConstant {
    static constexpr int True = 1;
    static constexpr int False = 0;
  };

  static constexpr const char* ReviewPrefsKey = "IS_UNDER_REVIEW";

  /// The root of the content mirror.
  std::string URL_Resource;
  std::string URL_LoginServer;
  int URL_LoginServer_Port = 0;
  std::string URL_ReviewServer;
  int URL_ReviewServer_Port = 0;
  std::optional<std::vector<DistrictServerEntity>> DistrictServers;
  int Version = 0;

  PLATFORM_JSON_FIELDS(URL_Resource, URL_LoginServer, URL_LoginServer_Port, URL_ReviewServer,
                       URL_ReviewServer_Port, DistrictServers, Version)

  /// Read by the first call. A file that is missing or malformed is an error line and empty
  /// settings.
  static GameSettings& GetInstance();

  /// The review server while under review, else that of the district selected last, else the
  /// default one.
  ServerURL GetLoginServerURL() const;

  ServerURL GetReviewServer() const;
  bool IsUnderReview() const;
  void UpdateReviewState(bool isUnderReview) const;

  /// The first district that matches exactly, or null.
  const DistrictServerEntity* FindDistrictServerByName(const std::string& districtName) const;
  const DistrictServerEntity* FindDistrictServerByCountry(const std::string& country) const;

  /// Each name once, in file order; nothing when the file has no list of districts.
  std::optional<std::vector<std::string>> GetAllDistrictName() const;

  /// Stores a known district as the recommended one, and as the selected one unless a valid choice
  /// is stored already.
  void SaveSelectedDistrictName(const std::string& recommendedDistrictName) const;

 private:
  const DistrictServerEntity* FindSelectedDistrict() const;

  static inline GameSettings* ms_Instance = nullptr;
};

}  // namespace ZR
