// The drawing calls of one frame, kept instead of made at once: the front end compares a frame
// with the one on the screen and leaves the screen alone when nothing changed, so a still
// window costs almost nothing to show. Played in order, the calls do what the same SDL calls do.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <SDL2/SDL.h>

namespace sdl {

class DrawList {
 public:
  explicit DrawList(SDL_Renderer* renderer) : renderer_(renderer) {}

  SDL_Renderer* renderer() const { return renderer_; }

  // The SDL calls of the same names. Null rectangles mean what they mean to SDL.
  void SetDrawBlendMode(SDL_BlendMode mode);
  void SetDrawColor(SDL_Color colour);
  void Clear();
  void FillRect(const SDL_Rect& area);
  void SetClipRect(const SDL_Rect* area);
  void SetTarget(SDL_Texture* target);
  void SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode);
  void SetTextureAlphaMod(SDL_Texture* texture, uint8_t alpha);
  void Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to);
  void CopyF(SDL_Texture* texture, const SDL_FRect& to);
  void Geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  void DrawLinesF(std::span<const SDL_FPoint> points);

  // A texture was made or freed: an equal list may then draw other pixels, so the next frame
  // counts as changed.
  void NoteTextureChange() { texturesChanged_ = true; }

  // Whether these calls would draw what the last played list drew.
  bool SameAsPlayed() const { return !texturesChanged_ && calls_ == played_; }
  // Makes the calls, then keeps them as the played list; the list starts empty again.
  void Play();
  // Forgets the calls without making them.
  void Drop();

 private:
  enum class Op : uint8_t;
  void Put(Op op);
  template <class T>
  void Put(const T& value);
  void PutBytes(const void* data, std::size_t size);

  SDL_Renderer* renderer_;
  std::vector<uint8_t> calls_;
  std::vector<uint8_t> played_;
  bool texturesChanged_ = false;
};

}  // namespace sdl
