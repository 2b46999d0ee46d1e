/*
 * Loads and checks pictures, ties the UI components' fields to their names in scene files, and
 * carries out language switches and button clicks. A sprite path read from a file goes through the
 * asset database's check, which is handed PictureProblem; that decodes the whole picture by way of
 * DecodePicture, which first asks PictureHeaderProblem about the claimed size. The pixels decoded
 * for the check are dropped, and the Sprite made afterwards holds just the path.
 */
#include "platform/ui/ui_components.h"

#include <stb_image.h>

#include <limits>

#include "platform/assets/asset_database.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/register.h"

namespace engine {

// A rejected value reports through the context and returns with `out` untouched, so a field keeps
// what it held before; an explicit null clears it.
void ReadValue(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the path of a picture file (a string) or null");
    return;
  }
  std::string path = j.get<std::string>();
  // Without an asset database the path is taken as given, with neither the existence nor the
  // content checked.
  if (ctx.assets()) {
    if (!ctx.assets()->Exists(path)) {
      ctx.Error("no picture file \"" + path + "\"");
      return;
    }
    const std::string problem = ctx.assets()->CheckFile(path, kMaxPictureBytes, PictureProblem);
    if (!problem.empty()) {
      ctx.Error("the picture \"" + path + "\" cannot be used: " + problem);
      return;
    }
  }
  out = std::make_shared<Sprite>(path);
}

std::string PictureHeaderProblem(const std::string& bytes) {
  int w = 0, h = 0, n = 0;
  // stb_image takes the length as an int, so the size is bounded before the casts below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return "the file is too large";
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &n))
    return std::string("not a picture (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + ")";
  // A side of 8192 passes and 8193 does not. At the limit the RGBA pixels take 8192 * 8192 * 4 =
  // 268435456 bytes.
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
    return "the picture is larger than " + std::to_string(kMaxPictureSide) + " pixels a side";
  return {};
}

std::string DecodePicture(const std::string& bytes, Pixels& out) {
  // The header comes first, so that a small file claiming a huge size is refused before stb_image
  // allocates its pixels. `out` is written only after the decode succeeds.
  if (std::string problem = PictureHeaderProblem(bytes); !problem.empty()) return problem;
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file stores; `n` receives the file's own
  // channel count and is not used.
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                      &w, &h, &n, 4);
  if (!px)
    return std::string("its pixels cannot be read (") +
           (stbi_failure_reason() ? stbi_failure_reason() : "unknown problem") + ")";
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(px);
  return {};
}

std::string PictureProblem(const std::string& bytes) {
  // The whole body: a picture whose header is sound but whose pixels are
  // broken would otherwise fail only when first drawn.
  Pixels pixels;
  return DecodePicture(bytes, pixels);
}

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("pixelsPerUnit", &Canvas::pixelsPerUnit);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void Image::Reflect(TypeBuilder<Image>& b) {
  b.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      // "type" names the component itself in a scene file.
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise);
}

void Text::Reflect(TypeBuilder<Text>& b) {
  // A keyed text's words come from the tables, whichever of the two fields
  // the file gives first; a file that has both (written back) keeps the key.
  b.Custom(
       "text",
       [](Text& t, const Json& j, LoadContext& ctx) {
         // The words are read into a temporary even when a key will win, so a malformed "text" is
         // still reported.
         std::string words;
         ReadValue(words, j, ctx);
         if (t.key.empty()) t.text = std::move(words);
       },
       Writes(&Text::text))
      .Custom(
          "key",
          [](Text& t, const Json& j, LoadContext& ctx) {
            ReadValue(t.key, j, ctx);
            if (!t.key.empty()) t.text = t.key.text;
          },
          [](const Text& t, const WriteContext& ctx) {
            // A label without a key yields nlohmann's discarded value, which is distinct from a
            // JSON null.
            return t.key.empty() ? Json(Json::value_t::discarded) : WriteValue(t.key, ctx);
          })
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
}

bool UseLanguage(Engine& engine, std::string_view code) {
  StringTable& table = engine.assets().strings();
  // The table switches before any label is touched, so a refused code returns with the old words
  // still showing.
  if (!table.Use(code)) return false;
  for (Scene* scene : {engine.keptScene(), engine.scene()})
    if (scene)
      for (Text* t : scene->FindObjectsOfType<Text>(true))
        if (!t->key.empty()) t->text = table.Get(t->key.key);
  return true;
}

void Button::Click() {
  if (interactable && target && !message.empty()) target->SendMessage(message, argument);
}

void Button::Reflect(TypeBuilder<Button>& b) {
  b.Field("target", &Button::target)
      .Field("message", &Button::message)
      .Field("argument", &Button::argument)
      .Field("interactable", &Button::interactable);
}

void RegisterUiTypes() {
  auto& r = TypeRegistry::Get();
  r.RegisterComponent<Canvas>("Canvas");
  r.RegisterComponent<RectTransform>("RectTransform");
  r.RegisterComponent<Image>("Image");
  r.RegisterComponent<Text>("Text");
  r.RegisterComponent<Button>("Button");
}

// Mirrors ReadValue: a null sprite becomes a JSON null, which reads back as no sprite.
Json WriteValue(const std::shared_ptr<Sprite>& v, const WriteContext&) { return v ? Json(v->path()) : Json(); }

}  // namespace engine
