#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

/// Lights a round spot in the tutorial's overlay, through the properties "_Center" and "_Silder"
/// (the radius) of the material of the image on its object. A missing canvas, target, image or
/// material is an error line.
///
/// Template field: "target".
class UIGuider : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Puts the spot around `targetBtn`, in the coordinates of `canvas`.
  void PlayGuiderAnimation(const platform::Ref<platform::Canvas>& canvas,
                           const platform::Ref<platform::Image>& targetBtn);

  void SetSilder(float value);

  /// The element that the spot was last put on.
  platform::Ref<platform::Image> target;
  /// The radius that it was given then: half the target's diagonal.
  float diameter = 0;

 private:
  static platform::Vector2 WordToCanvasPos(const platform::Canvas& canvas, platform::Vector3 world);

  platform::Ref<platform::Material> FetchMaterial() const;
  void ReportMissing(const std::string& what) const;
};
