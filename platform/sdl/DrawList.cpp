// The calls are packed into bytes, so comparing two frames is one memory compare.
#include "sdl/DrawList.h"

#include <cstring>
#include <type_traits>

namespace sdl {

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

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  template <class T>
  T Get() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // Copies the next count items out: the packed bytes need not be aligned for SDL's arrays.
  template <class T>
  std::vector<T> Items(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<T> out(count);
    std::memcpy(out.data(), bytes_.data() + at_, count * sizeof(T));
    at_ += count * sizeof(T);
    return out;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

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
}

void DrawList::SetDrawColor(SDL_Color colour) {
  Put(Op::DrawColor);
  Put(colour);
}

void DrawList::Clear() { Put(Op::Clear); }

void DrawList::FillRect(const SDL_Rect& area) {
  Put(Op::FillRect);
  Put(area);
}

void DrawList::SetClipRect(const SDL_Rect* area) {
  if (area == nullptr) {
    Put(Op::NoClip);
    return;
  }
  Put(Op::ClipRect);
  Put(*area);
}

void DrawList::SetTarget(SDL_Texture* target) {
  Put(Op::Target);
  Put(target);
}

void DrawList::SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
  Put(Op::TextureBlendMode);
  Put(texture);
  Put(mode);
}

void DrawList::SetTextureAlphaMod(SDL_Texture* texture, uint8_t alpha) {
  Put(Op::TextureAlphaMod);
  Put(texture);
  Put(alpha);
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to) {
  Put(Op::Copy);
  Put(texture);
  Put(from);
  Put(to);
}

void DrawList::CopyF(SDL_Texture* texture, const SDL_FRect& to) {
  Put(Op::CopyF);
  Put(texture);
  Put(to);
}

void DrawList::Geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                        std::span<const int> indices) {
  Put(Op::Geometry);
  Put(texture);
  Put(static_cast<uint32_t>(vertices.size()));
  Put(static_cast<uint32_t>(indices.size()));
  PutBytes(vertices.data(), vertices.size_bytes());
  PutBytes(indices.data(), indices.size_bytes());
}

void DrawList::DrawLinesF(std::span<const SDL_FPoint> points) {
  Put(Op::Lines);
  Put(static_cast<uint32_t>(points.size()));
  PutBytes(points.data(), points.size_bytes());
}

void DrawList::Play() {
  Reader in(calls_);
  SDL_Renderer* r = renderer_;
  while (!in.done()) {
    switch (static_cast<Op>(in.Get<uint8_t>())) {
      case Op::DrawBlendMode: SDL_SetRenderDrawBlendMode(r, in.Get<SDL_BlendMode>()); break;
      case Op::DrawColor: {
        const auto c = in.Get<SDL_Color>();
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        break;
      }
      case Op::Clear: SDL_RenderClear(r); break;
      case Op::FillRect: {
        const auto area = in.Get<SDL_Rect>();
        SDL_RenderFillRect(r, &area);
        break;
      }
      case Op::ClipRect: {
        const auto area = in.Get<SDL_Rect>();
        SDL_RenderSetClipRect(r, &area);
        break;
      }
      case Op::NoClip: SDL_RenderSetClipRect(r, nullptr); break;
      case Op::Target: SDL_SetRenderTarget(r, in.Get<SDL_Texture*>()); break;
      case Op::TextureBlendMode: {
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
        SDL_RenderCopy(r, texture, &from, &to);
        break;
      }
      case Op::CopyF: {
        auto* texture = in.Get<SDL_Texture*>();
        const auto to = in.Get<SDL_FRect>();
        SDL_RenderCopyF(r, texture, nullptr, &to);
        break;
      }
      case Op::Geometry: {
        auto* texture = in.Get<SDL_Texture*>();
        const auto vertexCount = in.Get<uint32_t>();
        const auto indexCount = in.Get<uint32_t>();
        const std::vector<SDL_Vertex> vertices = in.Items<SDL_Vertex>(vertexCount);
        const std::vector<int> indices = in.Items<int>(indexCount);
        SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertexCount), indices.data(),
                           static_cast<int>(indexCount));
        break;
      }
      case Op::Lines: {
        const auto count = in.Get<uint32_t>();
        const std::vector<SDL_FPoint> points = in.Items<SDL_FPoint>(count);
        SDL_RenderDrawLinesF(r, points.data(), static_cast<int>(count));
        break;
      }
    }
  }
  played_.swap(calls_);
  calls_.clear();
  texturesChanged_ = false;
}

void DrawList::Drop() { calls_.clear(); }

}  // namespace sdl
