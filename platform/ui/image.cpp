/*
 * Turns an image's rectangle into quads: one for a plain colour or a sprite without borders, up to
 * nine for a sprite with them. `FillMesh` narrows the area by the fill amount and picks the case,
 * and `AddSlices` lays the grid.
 */
#include "platform/ui/image.h"

#include "platform/world/type_registry.h"

namespace platform {
namespace {

// From the file's header; the pixels are the player's business. At least 1 by 1.
Vector2 PngSize(ByteView file) {
  // Reads four bytes, highest first: 0, 0, 1, 0 give 256. A file that is too short yields 0,
  // raised to 1 so that `AddSlices` can divide by it.
  const auto side = [&](size_t offset) {
    uint32_t value = 0;
    for (const uint8_t byte : file.substr(std::min(offset, file.size()), 4))
      value = value << 8 | byte;
    return static_cast<float>(std::max(value, 1u));
  };
  return {side(16), side(20)};
}

}  // namespace

const Registration<Image> kImage("Image");

void Image::Describe(Type& type) {
  Graphic::Describe(type);
  type.Field("sprite", &Image::sprite_)
      .Field("border", &Image::border_)
      .Field("border_scale", &Image::border_scale_)
      .Field("fill_amount", &Image::SetFillAmount)
      .Field("material", &Image::material_);
}

void Image::FillMesh(Mesh& mesh, platform::Color color) {
  Rect area = Rectangle()->LocalRect();
  area.width *= fill_amount_;
  // Written as a negation so that NaN sizes are dropped too.
  if (!(area.width > 0 && area.height > 0)) return;
  if (sprite_ && border_ != Vector4(0)) {
    AddSlices(mesh, area, color);
  } else {
    // The picture is cut along with the area: a fill of 0.25 on 200 units shows the sprite's left
    // quarter, 50 units wide.
    mesh.quads.push_back(Quad::Upright(area, color, {0, 0, fill_amount_, 1}));
  }
  for (Quad& quad : mesh.quads) quad.sprite = sprite_;
}

// Needs a sprite and an area above 0 both ways, which `FillMesh` has checked.
void Image::AddSlices(Mesh& mesh, Rect area, platform::Color color) const {
  const Vector2 low(border_[0], border_[1]);
  const Vector2 high(border_[2], border_[3]);
  // Where the borders do not fit, they shrink together and corners stay round.
  const Vector2 needed = (low + high) * border_scale_ / area.Size();
  // Borders of 30 and 30 in a width of 40 need 1.5 times the room, so each is drawn 20 wide.
  const float scale = border_scale_ / std::max({needed.x, needed.y, 1.f});
  const Vector2 pixels = PngSize(sprite_->Data());

  const Vector2 lines[] = {area.Min(), area.Min() + low * scale, area.Max() - high * scale,
                           area.Max()};
  const Vector2 uv_lines[] = {Vector2(0), low / pixels, 1.f - high / pixels, Vector2(1)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // A border of 0 leaves its row or column empty.
      if (lines[column].x >= lines[column + 1].x || lines[row].y >= lines[row + 1].y) continue;
      // Neighbours share their vertices to the bit, which leaves no seam between them.
      const auto corner = [&](int x, int y) {
        return Vertex{{lines[column + x].x, lines[row + y].y},
                      VertexColor::Narrow(color),
                      {uv_lines[column + x].x, uv_lines[row + y].y}};
      };
      mesh.quads.push_back({{corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)}});
    }
  }
}

}  // namespace platform
