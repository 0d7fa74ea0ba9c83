#include "client/scene/ui_hero_detail_demo.h"

#include "client/scene/run2_show.h"
#include "client/ui/ui_event_listener.h"
#include "platform/device/console.h"
#include "platform/stage/tweens.h"
#include "platform/world/type_registry.h"

const platform::Registration<UIHeroDetailDemo> kUIHeroDetailDemo("UIHeroDetailDemo");

void UIHeroDetailDemo::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("_leftBtn", &UIHeroDetailDemo::_leftBtn)
      .Field("_rightBtn", &UIHeroDetailDemo::_rightBtn)
      .Field("_heroBase", &UIHeroDetailDemo::_heroBase)
      .Field("_models", &UIHeroDetailDemo::_models)
      .Field("_heroInfo", &UIHeroDetailDemo::_heroInfo)
      .Method("ShowHeroInfo", &UIHeroDetailDemo::ShowHeroInfo)
      .Method("HideHeroInfo", &UIHeroDetailDemo::HideHeroInfo);
}

void UIHeroDetailDemo::OnStart() {
  platform::Console::Info(Name());
  ShowModel();
  Bind(_rightBtn, +1);
  Bind(_leftBtn, -1);
}

void UIHeroDetailDemo::Bind(const ObjectRef& button, int step) {
  if (!button) return ReportMissing(step > 0 ? "right button" : "left button");
  QVLib::UI::UIEventListener::Get(button)->OnClick = [self = platform::Ref(this), step](auto&&...) {
    if (self) self->Switch(step);
  };
}

void UIHeroDetailDemo::Switch(int step) {
  if (_index + step < 0 || _index + step >= std::ssize(_models)) return;
  HideModel();
  _index += step;
  ShowModel();
  HideHeroInfo();
}

void UIHeroDetailDemo::ShowModel() {
  const ObjectRef model = _models.empty() ? nullptr : _models[_index];
  const auto runner = model ? model->GetComponent<Run2Show>() : nullptr;
  if (!runner) return ReportMissing("model " + std::to_string(_index) + " with a Run2Show");
  runner->StartShow();
}

void UIHeroDetailDemo::HideModel() {
  const ObjectRef& model = _models[_index];
  if (!model) return;
  // Or its arrival would bring the panel back while the next model is still running.
  if (const auto runner = model->GetComponent<Run2Show>()) runner->StopShow();
  model->SetActive(false);
}

void UIHeroDetailDemo::SlideHeroInfo(float x) {
  if (!_heroInfo) return ReportMissing("information panel");
  platform::Tweens::Move(_heroInfo->Transform(), {x, 0, 0}, {.seconds = 0.3f});
}

void UIHeroDetailDemo::ReportMissing(const std::string& what) const {
  platform::Console::Error(Owner()->Path() + ": there is no " + what);
}
