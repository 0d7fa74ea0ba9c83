/*
 * Runs the logo sequence as a small state machine that OnFrame steps: LogoEaseIn raises the alpha,
 * LoadScene waits for the next scene, LogoEaseOut removes the root object, and Pending does
 * nothing. FadeIn creates the load that AwaitScene reads, so LoadScene must not be entered another
 * way.
 */
#include "client/launcher/splasher.h"

#include "client/core/data_log_main.h"
#include "platform/device/console.h"
#include "platform/world/clock.h"
#include "platform/world/type_registry.h"

namespace ZR {
namespace {

const platform::Registration<Splasher> kSplasher("Splasher");

// A load whose activation is held back stops just above this.
constexpr float kLoadedProgress = 0.89f;

}  // namespace

void Splasher::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("Root", &Splasher::Root)
      .Field("UI", &Splasher::UI)
      .Field("LogoImage", &Splasher::LogoImage)
      .Field("fadeInTime", &Splasher::fadeInTime)
      .Field("fadeOutTime", &Splasher::fadeOutTime)
      .Field("videoFadeOutTime", &Splasher::videoFadeOutTime)
      .Field("logoDuration", &Splasher::logoDuration)
      .Field("CancelOnInput", &Splasher::CancelOnInput)
      .Field("AlwaysShowIntroVideo", &Splasher::AlwaysShowIntroVideo)
      .Field("sceneName", &Splasher::sceneName);
}

void Splasher::OnCreate() {
  platform::Console::SetEnabled(true);
  if (Root) Root->KeepAcrossScenes();
  DataLogMain::LogEvent(DataLogMain::GameLogEventId::GAME_CLIENT_LAUNCH, "Game Launch", "d", "0",
                        true, false);
}

void Splasher::OnStart() {
  SetLogoAlpha(0);
  m_State = EState::LogoEaseIn;
}

void Splasher::OnFrame() {
  if (m_State == EState::LogoEaseIn) {
    FadeIn();
  } else if (m_State == EState::LoadScene) {
    AwaitScene();
  } else if (m_State == EState::LogoEaseOut) {
    if (Root) Root->Destroy();
    // No branch handles Pending, so Destroy is not called again should another frame come.
    m_State = EState::Pending;
  }
}

// Adds frame time over fade time: with 0.3 s, a frame of 0.03 s adds 0.1. A fade time of 0 or less
// skips the division and ends the fade at once.
void Splasher::FadeIn() {
  if (fadeInTime > 0) {
    const float alpha = m_logoAlpha + platform::Clock::FrameTime() / fadeInTime;
    if (alpha <= 1) return SetLogoAlpha(alpha);
  }
  SetLogoAlpha(1);
  m_LoadSceneAsync = platform::Scenes::LoadAsync(sceneName);
  m_LoadSceneAsync->SetAllowActivation(false);
  m_logoTimer = 0;
  m_State = EState::LoadScene;
}

void Splasher::AwaitScene() {
  m_logoTimer += platform::Clock::FrameTime();
  if (m_LoadSceneAsync->Progress() >= kLoadedProgress && m_logoTimer >= logoDuration &&
      !m_activationAllowed) {
    m_LoadSceneAsync->SetAllowActivation(true);
    m_activationAllowed = true;
  }
  if (m_LoadSceneAsync->IsDone()) m_State = EState::LogoEaseOut;
}

void Splasher::SetLogoAlpha(float alpha) {
  m_logoAlpha = alpha;
  if (LogoImage) LogoImage->SetColor({1, 1, 1, alpha});
}

}  // namespace ZR
