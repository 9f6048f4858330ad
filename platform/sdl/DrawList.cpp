// The calls are packed into bytes, so comparing two frames is one memory compare.
#include "sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace sdl {

// Each value is the first byte of a packed call, followed by its operands. A new value needs a
// method that puts the operands and a case in Replay that reads the same types in the same order;
// if it puts pixels down, it also needs exactly one mark.
enum class DrawList::Op : uint8_t {
  DrawBlendMode,
  DrawColor,
  Clear,
  FillRect,
  ClipRect,
  NoClip,
  Target,
  TextureBlendMode,
  TextureAlphaMod,
  Copy,
  CopyF,
  Geometry,
  Lines,
};

namespace {

// Walks the packed calls from front to back. Nothing in the bytes tells types apart and no read
// checks the end, so each Get or Items has to mirror the Put that wrote the value.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  template <class T>
  T Get() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    // Values sit at whatever offset the calls before them left, so they are copied out rather than
    // read through a cast pointer, which could be misaligned.
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // Copies the next count items out: the packed bytes need not be aligned for SDL's arrays.
  template <class T>
  void Items(std::size_t count, std::vector<T>& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.resize(count);
    std::memcpy(out.data(), bytes_.data() + at_, count * sizeof(T));
    at_ += count * sizeof(T);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  std::size_t at_ = 0;
};

// FNV-1a, 64 bits: two frames' calls are told apart by these, never stored.
class Hash {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof(T));
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Without a clip the box comes back unchanged. When the two do not meet the result is an all-zero
// rectangle, which Empty recognises, not whatever the intersection left in out.
SDL_Rect Cut(const SDL_Rect& box, const std::optional<SDL_Rect>& clip) {
  if (!clip) return box;
  SDL_Rect out{};
  return SDL_IntersectRect(&box, &*clip, &out) ? out : SDL_Rect{};
}

// The whole pixels a span of floats may touch, with one to spare for rounding and filtering.
SDL_Rect Around(float left, float top, float right, float bottom) {
  // Clamping comes before the cast because converting a float outside the range of int is
  // undefined, and the bound also leaves room for the additions and subtractions below.
  auto whole = [](float v) {
    constexpr float kFar = 1e7f;  // far off the screen, and well inside an int
    return static_cast<int>(std::clamp(v, -kFar, kFar));
  };
  // A span from 10.2 to 20.7 gives x0 = 10 - 1 = 9 and x1 = 21 + 1 = 22, so the box is 13 pixels
  // wide.
  const int x0 = whole(std::floor(left)) - 1;
  const int y0 = whole(std::floor(top)) - 1;
  const int x1 = whole(std::ceil(right)) + 1;
  const int y1 = whole(std::ceil(bottom)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// The position callable takes the point out of an element, so vertices and bare points share this
// code. No points give an empty box, which meets no area, so such a call is skipped when drawing
// within one.
template <class Points>
SDL_Rect AroundPoints(const Points& points, auto position) {
  if (points.empty()) return {};
  float left = position(points[0]).x;
  float top = position(points[0]).y;
  float right = left;
  float bottom = top;
  for (const auto& p : points) {
    const SDL_FPoint at = position(p);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
    left = std::min(left, at.x);
    top = std::min(top, at.y);
    right = std::max(right, at.x);
    bottom = std::max(bottom, at.y);
  }
  return Around(left, top, right, bottom);
}

// Adds the amount on all four sides: {10, 10, 4, 4} grown by 2 becomes {8, 8, 8, 8}.
SDL_Rect Grown(const SDL_Rect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

// Must run after all bytes of the call are put, since it hashes everything from start to the end
// of calls_. The current blend mode, colour, target and clip go in too: state calls have no mark
// of their own, so a FillRect with equal bytes but a new colour shows up as changed only through
// this hash.
void DrawList::MarkCall(std::size_t start, SDL_Rect box, bool everywhere, bool whole, SDL_Texture* texture) {
  Hash hash;
  hash.Bytes(calls_.data() + start, calls_.size() - start);
  hash.Value(blend_);
  hash.Value(colour_);
  hash.Value(layer_);
  const std::optional<SDL_Rect>& clip = layer_ != nullptr ? layerClip_ : screenClip_;
  // Hashing the presence flag as well keeps an unclipped call apart from a clipped one.
  hash.Value(clip.has_value());
  if (clip) hash.Value(*clip);
  // A textured call also draws with its texture's blend mode and alpha.
  if (texture != nullptr) {
    for (const TextureLook& look : looks_) {
      if (look.texture != texture) continue;
      hash.Value(look.blend);
      hash.Value(look.alpha);
    }
  }
  // A clear gets an empty box, as its flag alone says that it reaches the whole target; other
  // boxes are cut to the clip that holds while the call is recorded.
  marks_.push_back(Mark{hash.value(), everywhere ? SDL_Rect{} : Cut(box, clip), everywhere, whole});
}

void DrawList::PutBytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  calls_.insert(calls_.end(), p, p + size);
}

template <class T>
void DrawList::Put(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  PutBytes(&value, sizeof(T));
}

void DrawList::Put(Op op) { calls_.push_back(static_cast<uint8_t>(op)); }

void DrawList::SetDrawBlendMode(SDL_BlendMode mode) {
  Put(Op::DrawBlendMode);
  Put(mode);
  blend_ = mode;
}

void DrawList::SetDrawColor(SDL_Color colour) {
  Put(Op::DrawColor);
  Put(colour);
  colour_ = colour;
}

void DrawList::Clear() {
  // The offset is taken before the op byte, so the hash covers the kind of call as well as its
  // operands.
  const std::size_t start = calls_.size();
  Put(Op::Clear);
  MarkCall(start, {}, true, false);
}

void DrawList::FillRect(const SDL_Rect& area) {
  const std::size_t start = calls_.size();
  Put(Op::FillRect);
  Put(area);
  MarkCall(start, area, false, false);
}

void DrawList::SetClipRect(const SDL_Rect* area) {
  // Screen and layer have separate clips, so a clip set while drawing into a layer does not
  // disturb the one remembered for the screen.
  std::optional<SDL_Rect>& clip = layer_ != nullptr ? layerClip_ : screenClip_;
  if (area == nullptr) {
    Put(Op::NoClip);
    clip.reset();
    return;
  }
  Put(Op::ClipRect);
  Put(*area);
  clip = *area;
}

void DrawList::SetTarget(SDL_Texture* target) {
  Put(Op::Target);
  // Only the pointer is packed, here and in the textured calls, so a texture has to stay alive
  // until the list is played or dropped.
  Put(target);
  // SDL starts a texture target unclipped, and gives the screen its own clip back.
  layer_ = target;
  layerClip_.reset();
}

void DrawList::SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
  Put(Op::TextureBlendMode);
  Put(texture);
  Put(mode);
  const auto it = std::find_if(looks_.begin(), looks_.end(), [texture](const TextureLook& l) { return l.texture == texture; });
  if (it != looks_.end()) {
    it->blend = mode;
  } else {
    // A texture seen for the first time is entered with alpha 255 until SetTextureAlphaMod says
    // otherwise. Entries are kept from frame to frame, so a look set once still counts in later
    // marks.
    looks_.push_back({texture, mode, 255});
  }
}

void DrawList::SetTextureAlphaMod(SDL_Texture* texture, uint8_t alpha) {
  Put(Op::TextureAlphaMod);
  Put(texture);
  Put(alpha);
  const auto it = std::find_if(looks_.begin(), looks_.end(), [texture](const TextureLook& l) { return l.texture == texture; });
  if (it != looks_.end()) {
    it->alpha = alpha;
  } else {
    looks_.push_back({texture, SDL_BLENDMODE_NONE, alpha});
  }
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to) {
  const std::size_t start = calls_.size();
  Put(Op::Copy);
  Put(texture);
  Put(from);
  Put(to);
  // Onto the screen a copy is scaled to the window, and a scaled copy cut by an area's edge
  // would sample its texture a little differently.
  MarkCall(start, Grown(to, 1), false, layer_ == nullptr, texture);
}

void DrawList::CopyF(SDL_Texture* texture, const SDL_FRect& to) {
  const std::size_t start = calls_.size();
  Put(Op::CopyF);
  Put(texture);
  Put(to);
  MarkCall(start, Around(to.x, to.y, to.x + to.w, to.y + to.h), false, layer_ == nullptr, texture);
}

void DrawList::Geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                        std::span<const int> indices) {
  const std::size_t start = calls_.size();
  Put(Op::Geometry);
  Put(texture);
  // The counts go ahead of the arrays, because Replay has to know how many items to copy out
  // before it reaches them.
  Put(static_cast<uint32_t>(vertices.size()));
  Put(static_cast<uint32_t>(indices.size()));
  PutBytes(vertices.data(), vertices.size_bytes());
  PutBytes(indices.data(), indices.size_bytes());
  MarkCall(start, AroundPoints(vertices, [](const SDL_Vertex& v) { return v.position; }), false, false, texture);
}

void DrawList::DrawLinesF(std::span<const SDL_FPoint> points) {
  const std::size_t start = calls_.size();
  Put(Op::Lines);
  Put(static_cast<uint32_t>(points.size()));
  PutBytes(points.data(), points.size_bytes());
  // A cut line may step through other pixels, so a line is drawn whole or not at all.
  MarkCall(start, AroundPoints(points, [](const SDL_FPoint& p) { return p; }), false, true);
}

// Compares the marks of the two frames, collects the boxes of calls that differ, then grows and
// merges them until they are stable. A changed call adds its old box as well as its new one, since
// what it drew before has to be painted over. An empty list means nothing to draw, while
// std::nullopt asks for a full Play.
std::optional<std::vector<SDL_Rect>> DrawList::ChangedAreas(int width, int height, int margin) const {
  if (texturesChanged_ || (played_.empty() && playedMarks_.empty())) return std::nullopt;
  std::vector<SDL_Rect> areas;
  bool everything = false;
  auto add = [&](const Mark& m) {
    if (m.everywhere) everything = true;
    if (!Empty(m.box)) areas.push_back(m.box);
  };
  const std::size_t before = playedMarks_.size();
  const std::size_t now = marks_.size();
  // Equal counts are compared pair by pair, so two separate changes stay two small areas instead
  // of marking everything between them.
  if (before == now) {
    for (std::size_t i = 0; i < now; ++i) {
      if (marks_[i].look == playedMarks_[i].look) continue;
      add(playedMarks_[i]);
      add(marks_[i]);
    }
  } else {
    // Calls came or went: what lies between the common start and the common end changed.
    std::size_t head = 0;
    while (head < before && head < now && marks_[head].look == playedMarks_[head].look) ++head;
    // The tail is counted only within what the head left over, so no call is matched twice. With 5
    // calls before and 6 now, a new one at index 2 gives head 2 and tail 3: no old box is added,
    // and only marks_[2] of the new ones.
    std::size_t tail = 0;
    while (tail < before - head && tail < now - head &&
           marks_[now - 1 - tail].look == playedMarks_[before - 1 - tail].look) {
      ++tail;
    }
    for (std::size_t i = head; i < before - tail; ++i) add(playedMarks_[i]);
    for (std::size_t i = head; i < now - tail; ++i) add(marks_[i]);
  }
  // A changed clear touches the whole target, so no set of areas would do.
  if (everything) return std::nullopt;
  const SDL_Rect screen{0, 0, width, height};
  for (SDL_Rect& area : areas) area = Cut(Grown(area, margin), screen);
  // Boxes that lay off the screen are empty after the cut and would only cost a pass each.
  std::erase_if(areas, Empty);
  // Whole calls an area reaches join it, and areas that meet become one, until none changes.
  for (bool grew = true; grew;) {
    grew = false;
    for (SDL_Rect& area : areas) {
      for (const Mark& m : marks_) {
        if (!m.whole || Empty(m.box) || !SDL_HasIntersection(&area, &m.box)) continue;
        SDL_Rect joined{};
        const SDL_Rect box = Cut(Grown(m.box, margin), screen);
        SDL_UnionRect(&area, &box, &joined);
        // Only a real change asks for another pass. The loop ends because areas grow no further
        // than the screen and each merge leaves one fewer.
        if (!SDL_RectEquals(&joined, &area)) {
          area = joined;
          grew = true;
        }
      }
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (!SDL_HasIntersection(&areas[i], &areas[j])) continue;
        SDL_UnionRect(&areas[i], &areas[j], &areas[i]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        grew = true;
        // The erase has shifted the later indices and areas[i] has grown, so the search stops here
        // and the next pass looks for what the larger area now meets.
        break;
      }
    }
  }
  constexpr std::size_t kMostAreas = 12;
  // Every area costs a walk through the whole list in PlayWithin, so beyond twelve they are
  // replaced by the one rectangle around them all.
  if (areas.size() > kMostAreas) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& area : areas) SDL_UnionRect(&all, &area, &all);
    areas.assign(1, all);
  }
  // Past about half the screen, drawing it all is as cheap and simpler.
  int64_t covered = 0;
  for (const SDL_Rect& area : areas) covered += int64_t{area.w} * area.h;
  // On a 100 x 100 screen, 5000 covered pixels still return areas and 5001 ask for a full draw.
  // The products are made in 64 bits so that large sizes do not overflow.
  if (covered * 2 > int64_t{width} * height) return std::nullopt;
  return areas;
}

// Makes the packed calls on the renderer, all of them for a null area. It reads calls_ and marks_
// side by side without changing either, so it can run once for each area before Keep moves them
// on.
void DrawList::Replay(const SDL_Rect* within) {
  Reader in(calls_);
  SDL_Renderer* r = renderer_;
  // Inside an area, each clip the calls set is cut to the area, and calls that cannot reach
  // it are skipped; the state calls are all made, so the renderer ends as a full play leaves it.
  std::optional<SDL_Rect> screenClip;
  std::optional<SDL_Rect> layerClip;
  SDL_Texture* layer = nullptr;
  bool shut = false;  // the clip and the area do not meet
  auto clipTo = [&](const std::optional<SDL_Rect>& clip) {
    if (within == nullptr) {
      SDL_RenderSetClipRect(r, clip ? &*clip : nullptr);
      return;
    }
    const SDL_Rect cut = Cut(*within, clip);
    shut = Empty(cut);
    // When clip and area do not meet, the area itself is set as the clip and shut makes reaches
    // refuse the draws, so an empty rectangle is never handed to SDL.
    SDL_RenderSetClipRect(r, shut ? within : &cut);
  };
  // Calls made before the list sets a clip of its own must already be held to the area.
  if (within != nullptr) clipTo(std::nullopt);
  std::size_t mark = 0;
  // Takes the next mark each time it is called, so every drawing case calls it exactly once, even
  // for a call that ends up skipped; otherwise later calls would be tested against the wrong box.
  auto reaches = [&]() {
    const Mark& m = marks_[mark++];
    return within == nullptr || (!shut && SDL_HasIntersection(&m.box, within));
  };
  while (!in.done()) {
    switch (static_cast<Op>(in.Get<uint8_t>())) {
      case Op::DrawBlendMode: SDL_SetRenderDrawBlendMode(r, in.Get<SDL_BlendMode>()); break;
      case Op::DrawColor: {
        const auto c = in.Get<SDL_Color>();
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        break;
      }
      case Op::Clear: {
        // A clear has a mark too, and it is stepped over here because reaches is not asked.
        ++mark;
        if (within == nullptr) {
          SDL_RenderClear(r);
          break;
        }
        // A clear ignores the clip: inside an area it is the area filled, unblended.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(r, &mode);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderSetClipRect(r, within);
        SDL_RenderFillRect(r, within);
        SDL_SetRenderDrawBlendMode(r, mode);
        // The fill needed the bare area as its clip, so the recorded clip, cut to the area, is put
        // back for the calls that follow.
        clipTo(layer != nullptr ? layerClip : screenClip);
        break;
      }
      case Op::FillRect: {
        const auto area = in.Get<SDL_Rect>();
        if (reaches()) SDL_RenderFillRect(r, &area);
        break;
      }
      case Op::ClipRect: {
        const auto area = in.Get<SDL_Rect>();
        (layer != nullptr ? layerClip : screenClip) = area;
        clipTo(area);
        break;
      }
      case Op::NoClip:
        (layer != nullptr ? layerClip : screenClip).reset();
        clipTo(std::nullopt);
        break;
      case Op::Target:
        layer = in.Get<SDL_Texture*>();
        SDL_SetRenderTarget(r, layer);
        layerClip.reset();
        // Changing the target changes the clip in force, so the limit to the area has to be set
        // again for the new target.
        if (within != nullptr) clipTo(layer != nullptr ? layerClip : screenClip);
        break;
      case Op::TextureBlendMode: {
        // The texture is read in a statement of its own because C++ does not fix the order in
        // which arguments are evaluated, and two reads in one call could come out swapped.
        auto* texture = in.Get<SDL_Texture*>();
        SDL_SetTextureBlendMode(texture, in.Get<SDL_BlendMode>());
        break;
      }
      case Op::TextureAlphaMod: {
        auto* texture = in.Get<SDL_Texture*>();
        SDL_SetTextureAlphaMod(texture, in.Get<uint8_t>());
        break;
      }
      case Op::Copy: {
        auto* texture = in.Get<SDL_Texture*>();
        const auto from = in.Get<SDL_Rect>();
        const auto to = in.Get<SDL_Rect>();
        if (reaches()) SDL_RenderCopy(r, texture, &from, &to);
        break;
      }
      case Op::CopyF: {
        auto* texture = in.Get<SDL_Texture*>();
        const auto to = in.Get<SDL_FRect>();
        if (reaches()) SDL_RenderCopyF(r, texture, nullptr, &to);
        break;
      }
      case Op::Geometry: {
        auto* texture = in.Get<SDL_Texture*>();
        const auto vertexCount = in.Get<uint32_t>();
        const auto indexCount = in.Get<uint32_t>();
        // The arrays are copied out before the test, since the reader has to move past them even
        // when the call is skipped.
        in.Items(vertexCount, vertices_);
        in.Items(indexCount, indices_);
        if (reaches()) {
          SDL_RenderGeometry(r, texture, vertices_.data(), static_cast<int>(vertexCount), indices_.data(),
                             static_cast<int>(indexCount));
        }
        break;
      }
      case Op::Lines: {
        const auto count = in.Get<uint32_t>();
        in.Items(count, points_);
        if (reaches()) SDL_RenderDrawLinesF(r, points_.data(), static_cast<int>(count));
        break;
      }
    }
  }
  if (within != nullptr) {
    // The lambda holds within by reference, so clearing it makes clipTo set the full recorded
    // clip, or none, and the area's limit does not outlive the replay.
    within = nullptr;
    clipTo(layer != nullptr ? layerClip : screenClip);
  }
}

// Swapping hands the old played buffers back to be filled again, so their memory is reused from
// frame to frame. Calls and marks move together, as ChangedAreas relies on both describing the
// same frame.
void DrawList::Keep() {
  played_.swap(calls_);
  calls_.clear();
  playedMarks_.swap(marks_);
  marks_.clear();
  texturesChanged_ = false;
}

void DrawList::Play() {
  Replay(nullptr);
  Keep();
}

// The list is replayed from its start for each area, so its state calls are repeated every time.
// With no areas nothing is drawn, yet the list still becomes the played one.
void DrawList::PlayWithin(std::span<const SDL_Rect> areas) {
  for (const SDL_Rect& area : areas) Replay(&area);
  Keep();
}

// The played list and the texture flag stay, so the next frame is still compared with what was
// last drawn.
void DrawList::Drop() {
  calls_.clear();
  marks_.clear();
}

}  // namespace sdl
