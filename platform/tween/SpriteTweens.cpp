// Drawing-state shortcuts: which colour or offset each reads and writes, on the shared
// engine-target link.
#include "tween/SpriteTweens.h"

#include <utility>

#include "tween/TargetLink.h"

namespace tween {

using engine::Color;
using engine::Material;
using engine::SpriteRenderer;
using engine::Tilemap;
using engine::Vector2;

namespace {

// The colour of a target that has color() and SetColor(Color).
template <class C>
TweenerPtr ColorOf(C& target, Color end, float duration) {
  // Both lambdas carry the full colour, alpha included, so each write also sets the target's
  // opacity to the tweened alpha.
  return OnTarget<Color>(
      target, [](C& c) { return c.color(); }, [](C& c, Color v) { c.SetColor(v); }, end, duration);
}

// Reading takes just the alpha. Writing fetches the current colour again on every step, so red,
// green and blue set by other code during the fade are kept.
template <class C>
TweenerPtr AlphaOf(C& target, float end, float duration) {
  return OnTarget<float>(
      target, [](C& c) { return c.color().a; },
      [](C& c, float a) {
        Color v = c.color();
        v.a = a;
        c.SetColor(v);
      },
      end, duration);
}

}  // namespace

TweenerPtr DOColor(SpriteRenderer& renderer, Color end, float duration) {
  return ColorOf(renderer, end, duration);
}

TweenerPtr DOFade(SpriteRenderer& renderer, float end, float duration) {
  return AlphaOf(renderer, end, duration);
}

TweenerPtr DOColor(Tilemap& tilemap, Color end, float duration) { return ColorOf(tilemap, end, duration); }

TweenerPtr DOFade(Tilemap& tilemap, float end, float duration) { return AlphaOf(tilemap, end, duration); }

// The four-argument overload does the work; the literal becomes the `property` string there.
TweenerPtr DOColor(Material& material, Color end, float duration) {
  return DOColor(material, end, "_Color", duration);
}

// Each lambda holds its own copy of `property`, because they run on later steps, when the
// parameter no longer exists. A reference capture would dangle.
TweenerPtr DOColor(Material& material, Color end, std::string property, float duration) {
  return OnTarget<Color>(
      material, [property](Material& m) { return m.GetColor(property); },
      [property](Material& m, Color v) { m.SetColor(property, v); }, end, duration);
}

TweenerPtr DOFade(Material& material, float end, float duration) {
  return DOFade(material, end, "_Color", duration);
}

// Follows the same read-modify-write path as AlphaOf, with a named material colour in place of
// color().
TweenerPtr DOFade(Material& material, float end, std::string property, float duration) {
  return OnTarget<float>(
      material, [property](Material& m) { return m.GetColor(property).a; },
      [property](Material& m, float a) {
        // Fetched on each write rather than once at creation; a stored colour would undo changes
        // made to the other channels meanwhile.
        Color v = m.GetColor(property);
        v.a = a;
        m.SetColor(property, v);
      },
      end, duration);
}

TweenerPtr DOOffset(Material& material, Vector2 end, float duration) {
  return DOOffset(material, end, "_MainTex", duration);
}

// Both offset components are written on every step, so a change made elsewhere to either one is
// overwritten.
TweenerPtr DOOffset(Material& material, Vector2 end, std::string property, float duration) {
  return OnTarget<Vector2>(
      material, [property](Material& m) { return m.GetTextureOffset(property); },
      [property](Material& m, Vector2 v) { m.SetTextureOffset(property, v); }, end, duration);
}

}  // namespace tween
