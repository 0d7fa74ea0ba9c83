/*
 * Opens a font from one block of bytes with two libraries: HarfBuzz shapes text and supplies the
 * metrics, and FreeType draws the glyphs. Of shares open typefaces by the font's instance id, and
 * each typeface caches the bitmaps it has drawn. Shaping works in font units that are divided into
 * ems, while drawing works in 64ths of a pixel.
 */
#include "platform/ui/typeface.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <span>
#include <tuple>

#include "platform/base/immortal.h"
#include "platform/device/console.h"

namespace platform {
namespace {

// A text that is being scaled asks for new sizes in every frame.
constexpr size_t kMostBitmaps = 4096;

// The release function is part of the type, so the pointer does not have to store it.
template <class T, auto kRelease>
struct Release {
  void operator()(T* handle) const { kRelease(handle); }
};
template <class T, auto kRelease>
using Owned = std::unique_ptr<T, Release<T, kRelease>>;
using Buffer = Owned<hb_buffer_t, hb_buffer_destroy>;

struct Shared {
  Shared() { FT_Init_FreeType(&library); }

  FT_Library library = nullptr;
  // Weak, so that the table does not keep a typeface open.
  std::map<int, std::weak_ptr<Typeface>> by_font;
};

// The span points into the buffer and must not outlive it. An item's codepoint is a character
// before shaping and a glyph id after it.
std::span<const hb_glyph_info_t> Items(const Buffer& buffer) {
  return {hb_buffer_get_glyph_infos(buffer.get(), nullptr), hb_buffer_get_length(buffer.get())};
}

// `size` and `shift` are in 64ths of a pixel.
GlyphBitmap Render(FT_Face face, uint32_t glyph, long size, long shift) {
  // Light hinting sharpens horizontal strokes and leaves the widths alone.
  if (!face || FT_Set_Char_Size(face, 0, size, 72, 72) ||
      FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)) {
    return {};
  }
  // Comes after loading, so that hinting sees the glyph in its own place, and before rendering,
  // which turns the outline into pixels.
  FT_Outline_Translate(&face->glyph->outline, shift, 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return {};

  const FT_Bitmap& source = face->glyph->bitmap;
  if (!source.buffer) return {};
  GlyphBitmap bitmap{.size = Vector2Int(source.width, source.rows)};
  // FreeType gives the top edge, and taking off the height gives the bottom: a top of 10 with 12
  // rows gives -2.
  bitmap.offset = {face->glyph->bitmap_left, face->glyph->bitmap_top - bitmap.size.y};
  for (int row = 0; row < bitmap.size.y; ++row) {
    // Copied row by row, because the pitch may be larger than the width.
    const uint8_t* const begin = source.buffer + row * source.pitch;
    bitmap.coverage.insert(bitmap.coverage.end(), begin, begin + source.width);
  }
  return bitmap;
}

}  // namespace

struct Typeface::State {
  // Declared first so that it is destroyed last: both libraries go on reading from these bytes.
  Bytes file;
  Owned<FT_FaceRec, FT_Done_Face> outlines;
  Owned<hb_font_t, hb_font_destroy> shaper;
  float em = 1;
  std::map<std::tuple<uint32_t, long, long>, std::shared_ptr<const GlyphBitmap>> bitmaps;
};

std::shared_ptr<Typeface> Typeface::Of(const Font& font) {
  auto& by_font = Immortal<Shared>().by_font;
  if (auto open = by_font[font.InstanceId()].lock()) return open;
  // The lookup above leaves an empty entry for a new font, so this must come before the new one is
  // stored. It runs only when a font is opened.
  std::erase_if(by_font, [](const auto& entry) { return entry.second.expired(); });
  const auto opened = std::make_shared<Typeface>(font);
  by_font[font.InstanceId()] = opened;
  return opened;
}

Typeface::Typeface(const Font& font) : state_(std::make_unique<State>()) {
  Bytes& file = state_->file = font.Data();
  FT_Face outlines = nullptr;
  if (FT_New_Memory_Face(Immortal<Shared>().library, reinterpret_cast<const FT_Byte*>(file.data()),
                         std::ssize(file), 0, &outlines)) {
    Console::Error("The font " + font.Name() + " is damaged");
    // HarfBuzz then gets an empty face, in which no character is found, and `outlines` stays null,
    // which Render checks.
    file.clear();
  }
  state_->outlines.reset(outlines);

  // The blob refers to the bytes without copying them. The blob and the face may be released here
  // because the font holds its own references.
  const Owned<hb_blob_t, hb_blob_destroy> blob(
      hb_blob_create(file.data(), file.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
  state_->shaper.reset(hb_font_create(face.get()));
  // A new font's scale is its units to the em, so dividing by this gives ems: 1024 of 2048 units
  // is 0.5.
  state_->em = static_cast<float>(hb_face_get_upem(face.get()));

  hb_font_extents_t extents{};
  hb_font_get_h_extents(state_->shaper.get(), &extents);
  ascent_ = extents.ascender / state_->em;
  // HarfBuzz gives the descender as negative below the baseline, and the sign is turned to make it
  // a distance.
  descent_ = -extents.descender / state_->em;
}

Typeface::~Typeface() = default;

bool Typeface::Has(char32_t character) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(state_->shaper.get(), character, &glyph);
}

std::vector<Typeface::ShapedGlyph> Typeface::Shape(std::u32string_view text) const {
  const Buffer buffer(hb_buffer_create());
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()), text.size(), 0,
                      text.size());
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  // Left open, the language would come from the locale.
  hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
  // Fills in only what is still unset, here the script, so the direction and the language must be
  // set before it.
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(state_->shaper.get(), buffer.get(), nullptr, 0);

  std::vector<ShapedGlyph> glyphs;
  const hb_glyph_position_t* place = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  for (const hb_glyph_info_t& item : Items(buffer)) {
    // The cluster is an index into `text`, so a caller that passes part of a paragraph has to add
    // where that part begins.
    glyphs.push_back({item.codepoint, item.cluster, place->x_advance / state_->em,
                      Vector2(place->x_offset, place->y_offset) / state_->em});
    ++place;
  }
  return glyphs;
}

std::shared_ptr<const GlyphBitmap> Typeface::Rasterize(uint32_t glyph, float size, float shift) {
  // Quarters of a pixel are as fine as the eye tells apart, and let glyphs share bitmaps.
  const long fixed_size = std::lround(size * 4) * 16;
  // Quarters times 16 are 64ths: 0.3 rounds to one quarter, 16, and 0.9 to a whole pixel, 64.
  const long fixed_shift = std::lround(shift * 4) * 16;
  // Must come before the reference below is taken, which clearing would leave dangling. Bitmaps
  // that callers still hold stay alive.
  if (state_->bitmaps.size() > kMostBitmaps) state_->bitmaps.clear();
  auto& bitmap = state_->bitmaps[{glyph, fixed_size, fixed_shift}];
  // A failed drawing is kept as an empty bitmap too, so it is not tried again while it is cached.
  if (!bitmap) {
    bitmap = std::make_shared<GlyphBitmap>(
        Render(state_->outlines.get(), glyph, fixed_size, fixed_shift));
  }
  return bitmap;
}

bool IsCombiningMark(char32_t character) {
  return hb_unicode_general_category(hb_unicode_funcs_get_default(), character) ==
         HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
}

std::u32string DecodeUtf8(std::string_view text) {
  const Buffer buffer(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), text.data(), text.size(), 0, text.size());
  std::u32string characters;
  for (const hb_glyph_info_t& item : Items(buffer)) characters += item.codepoint;
  return characters;
}

}  // namespace platform
