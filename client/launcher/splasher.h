#pragma once

#include <memory>
#include <string>

#include "platform/ui/image.h"
#include "platform/world/scenes.h"

namespace ZR {

/// The first scene: fades the logo in, loads the launcher's scene behind it, and removes itself
/// once that is active. Its public members are its template fields.
class Splasher final : public platform::Component {
 public:
  enum class EState {
    Pending,
    LogoEaseIn,
    ShowLogo,
    LogoEaseOut,
    IntroVideo,
    Playing,
    PlayComplete,
    LoadScenePrepare,
    LoadScene,
    VideoEaseIn,
    VideoEaseOut,
  };

  static void Describe(platform::Type& type);

  /// Survives the scene load, so it must be a root, with this component on or below it.
  platform::Ref<platform::SceneObject> Root;
  platform::Ref<platform::Image> LogoImage;
  /// In seconds: the fade, and the least time from its end to the new scene.
  float fadeInTime = 0.3f;
  float logoDuration = 1;
  std::string sceneName = "s_1";

  // A scene may set these, but the sequence does not use them.
  platform::Ref<platform::SceneObject> UI;
  float fadeOutTime = 0.3f;
  float videoFadeOutTime = 0.5f;
  bool CancelOnInput = true;
  bool AlwaysShowIntroVideo = false;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  void FadeIn();
  void AwaitScene();
  void SetLogoAlpha(float alpha);

  std::shared_ptr<platform::SceneLoad> m_LoadSceneAsync;
  EState m_State = EState::Pending;
  float m_logoAlpha = 0;
  float m_logoTimer = 0;
  // Activation is allowed once, and the load keeps it allowed.
  bool m_activationAllowed = false;
};

}  // namespace ZR
