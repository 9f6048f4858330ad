// The drawing calls of one frame, kept instead of made at once: the front end compares a frame
// with the one on the screen and leaves the screen alone when nothing changed, so a still
// window costs almost nothing to show. Played in order, the calls do what the same SDL calls do.
// On a target that keeps its picture between frames, only the areas where the calls changed
// need drawing again (a twinkle or a ticking timer is a small part of the screen).
//
// Screen-sized layers drawn into with SetTarget are taken to share the screen's coordinates
// (as the mask passes draw them), so a change in a layer marks the same area of the screen.
#pragma once

#include <cstdint>
#include <optional>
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

  // Where these calls would draw other pixels than the played ones drew, in screen pixels of
  // a width x height screen, each area grown by `margin` on every side and kept on the screen.
  // Nothing when nothing changed; std::nullopt when the whole screen must be drawn (nothing
  // played yet, a texture changed, or the changes cover most of it).
  std::optional<std::vector<SDL_Rect>> ChangedAreas(int width, int height, int margin) const;

  // Makes the calls, then keeps them as the played list; the list starts empty again.
  void Play();
  // As Play, but draws only inside the areas, leaving the rest of the target as it is.
  void PlayWithin(std::span<const SDL_Rect> areas);
  // Forgets the calls without making them.
  void Drop();

 private:
  enum class Op : uint8_t;
  // One call that puts pixels down, with what it draws with and where.
  struct Mark {
    uint64_t look = 0;       // the call and everything it draws with, hashed
    SDL_Rect box{};          // where it can put pixels (in its clip); empty for none
    bool everywhere = false;  // a clear: the whole target
    bool whole = false;      // a scaled copy or a line, which must not be cut by an area's edge
  };
  void Put(Op op);
  template <class T>
  void Put(const T& value);
  void PutBytes(const void* data, std::size_t size);
  // After a call that puts pixels down was put from `start`: its mark.
  void MarkCall(std::size_t start, SDL_Rect box, bool everywhere, bool whole, SDL_Texture* texture = nullptr);
  void Replay(const SDL_Rect* within);
  void Keep();

  SDL_Renderer* renderer_;
  std::vector<uint8_t> calls_;
  std::vector<uint8_t> played_;
  std::vector<Mark> marks_;
  std::vector<Mark> playedMarks_;
  bool texturesChanged_ = false;

  // The drawing state while calls are put, for the marks.
  struct TextureLook {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    uint8_t alpha;
  };
  SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
  SDL_Color colour_{0, 0, 0, 0};
  std::optional<SDL_Rect> screenClip_;
  std::optional<SDL_Rect> layerClip_;
  SDL_Texture* layer_ = nullptr;
  std::vector<TextureLook> looks_;
  // Reused while playing: the packed arrays are copied out aligned.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> points_;
};

}  // namespace sdl
