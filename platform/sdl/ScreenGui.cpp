// Layout, answers and drawing records of the on-screen immediate-mode interface.
#include "sdl/ScreenGui.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "encoding/Utf8.h"
#include "sdl/QuadPainter.h"

namespace sdl {
namespace {

// Controls called during an event are queued as items in the area on top of the areas_ stack, with
// the screen at the bottom and open windows above it. Emit later lays out a whole area at once,
// appends its drawing and notes where buttons and scroll views landed in the next* maps. EndEvent
// moves those maps into place, so hit tests and scroll limits in the following event use the
// places of this one. Answers are matched by key, so a control keeps its identity only while the
// order of keyed controls in its area stays the same.
constexpr engine::Color kThumbColour{0.6f, 0.6f, 0.6f, 0.8f};
constexpr float kScrollBar = 8.0f;
// Lines of the default size one wheel notch moves a scroll view.
constexpr float kWheelLines = 3.0f;

// The right and bottom edges are excluded, so neighbours that share an edge never both contain a
// point, and an empty rectangle contains none.
bool Contains(const SDL_FRect& r, SDL_FPoint p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

SDL_FRect ToSdl(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Rectangles that do not overlap give a zero width or height: spans 0..10 and 20..30 give width 0,
// which Contains never matches.
SDL_FRect Intersect(const SDL_FRect& a, const SDL_FRect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w);
  const float y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float SizeOf(const engine::GuiStyle& style) {
  return style.fontSize > 0 ? static_cast<float>(style.fontSize) : ScreenGui::kDefaultFontSize;
}

}  // namespace

ScreenGui::ScreenGui(FontSet& fonts, TextPainter& text, std::shared_ptr<GuiFrame> frame, int width, int height)
    : fonts_(fonts), text_(text), frame_(std::move(frame)), width_(width), height_(height) {}

SDL_FPoint ScreenGui::Pointer() const {
  // The engine counts rows from the bottom, the interface from the top.
  const engine::Vector3 p = engine::Input::mousePosition();
  // With a height of 720, row 0 at the bottom becomes 719 and row 719 becomes 0.
  return {p.x, static_cast<float>(height_ - 1) - p.y};
}

// Decides what a press holds on to until release. The topmost window under the pointer claims the
// press, so controls beneath it cannot be reached. Buttons are tried before scroll views, so a
// button inside a view gets the press instead of starting a scroll.
void ScreenGui::Pick(SDL_FPoint at) {
  target_ = Target::None;
  int area = kScreenArea;
  // windows_ is in drawing order, so walking it backwards meets the topmost window first.
  for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
    if (Contains(w->second, at)) {
      area = w->first;
      break;
    }
  }
  for (const auto& [key, rect] : buttons_) {
    if (key.first == area && Contains(rect, at)) {
      target_ = Target::Button;
      targetKey_ = key;
      return;
    }
  }
  for (const auto& [key, scroll] : scrolls_) {
    if (key.first == area && Contains(scroll.view, at)) {
      target_ = Target::Scroll;
      targetKey_ = key;
      return;
    }
  }
  if (area != kScreenArea && draggable_[area]) {
    target_ = Target::Window;
    // Window compares only the id half of this key; the 0 is filler.
    targetKey_ = {area, 0};
  }
}

// Works out this event's answers before any control is called, from the places stored by the last
// EndEvent. Controls also call it when the area stack is empty, which is how drawing outside an
// event opens one.
void ScreenGui::BeginEvent() {
  tint_ = engine::Color::white();
  areas_.clear();
  Area screen;
  screen.rect = engine::Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
  areas_.push_back(std::move(screen));
  windowDrawing_.clear();
  nextButtons_.clear();
  nextScrolls_.clear();
  nextWindows_.clear();
  nextDraggable_.clear();
  pressed_.reset();
  wheel_.reset();
  drag_ = {0.0f, 0.0f};

  const SDL_FPoint at = Pointer();
  // lastPointer_ is set on the press, so the drag computed just below starts at zero instead of
  // jumping from where the previous drag ended.
  if (engine::Input::GetMouseButtonDown(0)) {
    Pick(at);
    lastPointer_ = at;
  }
  // The release frame counts too, otherwise the last bit of movement would be lost.
  if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0)) {
    drag_ = {at.x - lastPointer_.x, at.y - lastPointer_.y};
    lastPointer_ = at;
  }
  // The button is looked up again by key because it may have moved or vanished since the press.
  // Releasing outside it leaves pressed_ empty.
  if (engine::Input::GetMouseButtonUp(0) && target_ == Target::Button) {
    const auto button = buttons_.find(targetKey_);
    if (button != buttons_.end() && Contains(button->second, at)) pressed_ = targetKey_;
  }
  const float notches = engine::Input::mouseScrollDelta().y;
  // The wheel ignores the pressed target and goes to the view under the pointer. With a line skip
  // of 16, a notch of +1 becomes -48 pixels.
  if (notches != 0.0f) {
    int area = kScreenArea;
    for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
      if (Contains(w->second, at)) {
        area = w->first;
        break;
      }
    }
    for (const auto& [key, scroll] : scrolls_) {
      if (key.first == area && Contains(scroll.view, at)) {
        // A notch away from the user shows what is above.
        wheel_ = std::make_pair(key, -notches * kWheelLines * LineSkip(kDefaultFontSize));
        break;
      }
    }
  }
}

void ScreenGui::EndEvent() {
  // With no event open, the last recorded drawing and layout are kept.
  if (areas_.empty()) return;
  std::vector<GuiCommand> commands;
  // The screen area is laid out last but placed first in the list, so windows cover it whatever
  // order the calls came in.
  Emit(areas_.front(), commands);
  commands.insert(commands.end(), windowDrawing_.begin(), windowDrawing_.end());
  frame_->commands = std::move(commands);
  areas_.clear();
  // This must follow Emit, which fills the next* maps.
  buttons_ = std::move(nextButtons_);
  scrolls_ = std::move(nextScrolls_);
  windows_ = std::move(nextWindows_);
  draggable_ = std::move(nextDraggable_);
  // The target outlives the release until here, so BeginEvent and the controls of the release
  // frame can still answer to it.
  if (!engine::Input::GetMouseButton(0)) target_ = Target::None;
}

// The tint is copied now, so a later SetColor changes only later controls. The reference points
// into the area's vector and holds only until the next Add.
ScreenGui::Item& ScreenGui::Add(Kind kind) {
  Item& item = Current().items.emplace_back();
  item.kind = kind;
  item.tint = tint_;
  return item;
}

// Runs the content with a new area on the stack, so the controls it calls land in this window. The
// event still draws at `rect`; the dragged position is only returned, and the window moves when
// the caller passes it back.
engine::Rect ScreenGui::Window(int id, const engine::Rect& rect, const WindowContent& content,
                               std::string_view title) {
  if (areas_.empty()) BeginEvent();  // called outside the frame's event
  Area area;
  area.id = id;
  area.rect = rect;
  area.title = encoding::Utf8::Decode(title);
  area.tint = tint_;
  areas_.push_back(std::move(area));
  // The window closes even when its content throws.
  try {
    if (content) content(id);
  } catch (...) {
    // The abandoned area is neither drawn nor recorded, and the stack is level again for the
    // controls that follow.
    areas_.pop_back();
    throw;
  }
  Area done = std::move(areas_.back());
  areas_.pop_back();

  engine::Rect result = rect;
  // A window at x 100 dragged by 5 returns x 105.
  if (done.draggable && target_ == Target::Window && targetKey_.first == id) {
    result.x += drag_.x;
    result.y += drag_.y;
  }
  Emit(done, windowDrawing_);
  // Appended together with the window's drawing, so the backward search in Pick agrees with what
  // is seen on top.
  nextWindows_.emplace_back(id, ToSdl(rect));
  nextDraggable_[id] = done.draggable;
  return result;
}

void ScreenGui::DragWindow() {
  // A single area means no window is open, and the screen itself cannot be dragged. The flag
  // covers the whole window, wherever in its content the call comes.
  if (areas_.size() > 1) Current().draggable = true;
}

engine::Vector2 ScreenGui::BeginScrollView(engine::Vector2 scrollPosition) {
  if (areas_.empty()) BeginEvent();
  const Key key = NextKey();
  engine::Vector2 result = scrollPosition;
  if (target_ == Target::Scroll && targetKey_ == key) {
    // The content follows the pointer.
    result.x -= drag_.x;
    result.y -= drag_.y;
  }
  if (wheel_ && wheel_->first == key) result.y += wheel_->second;
  // Content 500 high in a view of 200 keeps y within 0..300. On a view's first event there is no
  // earlier layout to limit it, and Emit clamps what it draws.
  if (const auto last = scrolls_.find(key); last != scrolls_.end()) {
    // Lines are wrapped to the view's width: there is nothing to the side.
    result.x = 0.0f;
    result.y = std::clamp(result.y, 0.0f, std::max(0.0f, last->second.contentHeight - last->second.view.h));
  }
  Item& item = Add(Kind::ScrollBegin);
  item.key = key;
  item.scroll = result;
  ++Current().depth;
  return result;
}

void ScreenGui::EndScrollView() {
  // An end without a matching begin is dropped. A view left open runs to the end of its area in
  // Emit.
  if (areas_.empty() || Current().depth == 0) return;
  --Current().depth;
  Add(Kind::ScrollEnd);
}

void ScreenGui::Label(std::string_view text, const engine::GuiStyle& style) {
  if (areas_.empty()) BeginEvent();
  Item& item = Add(Kind::Label);
  item.text = encoding::Utf8::Decode(text);
  item.size = SizeOf(style);
}

// The answer rests on the previous event's layout, since this button has no place until Emit runs.
// The key is taken on each call, pressed or not, so the controls after it keep their numbers.
bool ScreenGui::Button(std::string_view text, float height) {
  if (areas_.empty()) BeginEvent();
  const Key key = NextKey();
  Item& item = Add(Kind::Button);
  item.text = encoding::Utf8::Decode(text);
  // A NaN or infinite height would spread through the sums that place everything below it, so it
  // counts as 0, as does a negative one.
  item.height = std::isfinite(height) ? std::max(0.0f, height) : 0.0f;
  item.key = key;
  return pressed_ == key;
}

void ScreenGui::Label(const engine::Rect& rect, std::string_view text, const engine::GuiStyle& style) {
  if (areas_.empty()) BeginEvent();
  Item& item = Add(Kind::FixedLabel);
  item.text = encoding::Utf8::Decode(text);
  item.size = SizeOf(style);
  item.rect = rect;
}

float ScreenGui::LineSkip(float size) {
  return text_.Measure({}, 1.0f, TextStyle{{255, 255, 255, 255}, size, FontWeight::Regular}).lineSkip;
}

float ScreenGui::Ascent(float size) {
  return text_.Measure({}, 1.0f, TextStyle{{255, 255, 255, 255}, size, FontWeight::Regular}).ascent;
}

float ScreenGui::TitleHeight() { return LineSkip(kDefaultFontSize) + kPadding; }

// Fills each line greedily. The result has at least one line, so empty text still takes up one
// line's height.
std::vector<std::u32string> ScreenGui::Wrap(std::u32string_view text, float size, float width) {
  std::vector<std::u32string> lines(1);
  float lineWidth = 0.0f;
  std::size_t lastSpace = std::u32string::npos;  // in the current line
  for (const char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
      lineWidth = 0.0f;
      lastSpace = std::u32string::npos;
      continue;
    }
    // Dropped so that a CR LF pair makes one break and the CR has no width.
    if (c == U'\r') continue;
    const float advance = fonts_.Advance(c, FontWeight::Regular, size);
    std::u32string& line = lines.back();
    // Spaces may overhang the edge, and an empty line accepts any character, so a width of 0 still
    // ends, with one character per line. At 10 pixels a character and width 50, "ab cdef"
    // overflows at 'e': "ab" stays and "cd" moves down to become "cdef".
    if (lineWidth + advance > width && !line.empty() && c != U' ') {
      std::u32string rest;
      if (lastSpace != std::u32string::npos) {
        rest = line.substr(lastSpace + 1);
        line.resize(lastSpace);
      }
      lines.push_back(std::move(rest));
      lineWidth = 0.0f;
      // The push may have moved the strings, so the new line is reached through lines.back() and
      // not through `line`.
      for (const char32_t r : lines.back()) lineWidth += fonts_.Advance(r, FontWeight::Regular, size);
      // What was carried over came after the last space, so it holds none.
      lastSpace = std::u32string::npos;
    }
    if (c == U' ') lastSpace = lines.back().size();
    lines.back() += c;
    lineWidth += advance;
  }
  return lines;
}

// `top` is the upper edge of the line, while GuiText is placed by its baseline, hence the added
// ascent.
void ScreenGui::EmitText(std::u32string_view line, float size, engine::Color colour, float x, float top,
                         std::vector<GuiCommand>& out) {
  if (line.empty()) return;
  TextSpan span{std::u32string(line), TextStyle{QuadPainter::ToSdl(colour), size, FontWeight::Regular}};
  out.push_back(GuiText{{std::move(span)}, x, top + Ascent(size)});
}

// Works in two passes: the heights of labels and buttons are summed first, because scroll views
// share what is left, and only then are positions handed out from top to bottom.
void ScreenGui::Emit(const Area& area, std::vector<GuiCommand>& out) {
  const bool window = area.id != kScreenArea;
  SDL_FRect content = ToSdl(area.rect);
  if (window) {
    const SDL_FRect frame = content;
    out.push_back(GuiFill{frame, QuadPainter::ToSdl(kWindowColour * area.tint)});
    const float title = TitleHeight();
    float titleWidth = 0.0f;
    for (const char32_t c : area.title) titleWidth += fonts_.Advance(c, FontWeight::Regular, kDefaultFontSize);
    EmitText(area.title, kDefaultFontSize, kTextColour * area.tint, frame.x + (frame.w - titleWidth) / 2.0f,
             frame.y + kPadding / 2.0f, out);
    // With a title height of 22, a 200 x 100 window leaves a content box of 188 x 72.
    content = {frame.x + kPadding, frame.y + title, std::max(0.0f, frame.w - 2.0f * kPadding),
               std::max(0.0f, frame.h - title - kPadding)};
  }

  // The flow: labels and buttons at the top level, and scroll views with what they hold.
  struct Entry {
    const Item* item = nullptr;
    std::vector<const Item*> inside;  // a scroll view's items
    float height = 0.0f;
  };
  std::vector<Entry> flow;
  std::vector<const Item*> fixed;
  for (std::size_t i = 0; i < area.items.size(); ++i) {
    const Item& item = area.items[i];
    if (item.kind == Kind::FixedLabel) {
      fixed.push_back(&item);
    } else if (item.kind == Kind::ScrollBegin) {
      Entry entry{&item, {}, 0.0f};
      // A nested view gets no view of its own: its labels and buttons join the outermost one, and
      // depth finds the end that closes it.
      int depth = 1;
      for (++i; i < area.items.size(); ++i) {
        const Item& inner = area.items[i];
        if (inner.kind == Kind::ScrollBegin) ++depth;
        if (inner.kind == Kind::ScrollEnd && --depth == 0) break;
        if (inner.kind == Kind::Label || inner.kind == Kind::Button) entry.inside.push_back(&inner);
        if (inner.kind == Kind::FixedLabel) fixed.push_back(&inner);
      }
      flow.push_back(std::move(entry));
    } else if (item.kind != Kind::ScrollEnd) {
      flow.push_back({&item, {}, 0.0f});
    }
  }

  // Must agree with the height emitItem returns, or scroll limits and shares would drift from what
  // is drawn.
  auto heightOf = [this](const Item& item, float width) {
    if (item.kind == Kind::Button) return item.height;
    return static_cast<float>(Wrap(item.text, item.size, width).size()) * LineSkip(item.size);
  };
  float fixedHeight = 0.0f;
  int scrollViews = 0;
  for (Entry& entry : flow) {
    if (entry.item->kind == Kind::ScrollBegin) {
      ++scrollViews;
    } else {
      entry.height = heightOf(*entry.item, content.w);
      fixedHeight += entry.height;
    }
  }
  if (!flow.empty()) fixedHeight += kSpacing * static_cast<float>(flow.size() - 1);
  // Content 300 high with 100 taken by fixed heights and gaps gives two views 100 each. When the
  // rest already overflows, they get 0.
  const float scrollHeight =
      scrollViews == 0 ? 0.0f : std::max(0.0f, content.h - fixedHeight) / static_cast<float>(scrollViews);

  // One label or button at y in a column x..x+width; `visible` cuts what is recorded for hits.
  auto emitItem = [&](const Item& item, float x, float y, float width, const SDL_FRect& visible) {
    if (item.kind == Kind::Button) {
      const SDL_FRect rect{x, y, width, item.height};
      out.push_back(GuiFill{rect, QuadPainter::ToSdl(kButtonColour * item.tint)});
      float textWidth = 0.0f;
      for (const char32_t c : item.text) textWidth += fonts_.Advance(c, FontWeight::Regular, kDefaultFontSize);
      EmitText(item.text, kDefaultFontSize, kTextColour * item.tint, x + (width - textWidth) / 2.0f,
               y + (item.height - LineSkip(kDefaultFontSize)) / 2.0f, out);
      // Cut to the visible part, so a button scrolled half out of view reacts only where it shows.
      nextButtons_[item.key] = Intersect(rect, visible);
      return item.height;
    }
    const float skip = LineSkip(item.size);
    float top = y;
    for (const std::u32string& line : Wrap(item.text, item.size, width)) {
      // Lines wholly outside are not drawn, but `top` still advances, so the returned height stays
      // the full one.
      if (top + skip > visible.y && top < visible.y + visible.h) {
        EmitText(line, item.size, kTextColour * item.tint, x, top, out);
      }
      top += skip;
    }
    return top - y;
  };

  float y = content.y;
  for (const Entry& entry : flow) {
    if (entry.item->kind != Kind::ScrollBegin) {
      y += emitItem(*entry.item, content.x, y, content.w, content) + kSpacing;
      continue;
    }
    const SDL_FRect view{content.x, y, content.w, scrollHeight};
    // The bar's width is set aside even when no bar is drawn, so text does not wrap differently
    // once one appears.
    const float innerWidth = std::max(0.0f, view.w - kScrollBar);
    float contentHeight = 0.0f;
    for (const Item* inner : entry.inside) contentHeight += heightOf(*inner, innerWidth);
    if (!entry.inside.empty()) contentHeight += kSpacing * static_cast<float>(entry.inside.size() - 1);
    // Clamped again because BeginScrollView used the previous event's content height, which may
    // differ from this one.
    const float offset = std::clamp(entry.item->scroll.y, 0.0f, std::max(0.0f, contentHeight - view.h));
    out.push_back(GuiClip{SDL_Rect{static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(view.y)),
                                   static_cast<int>(std::ceil(view.w)), static_cast<int>(std::ceil(view.h))}});
    float innerY = view.y - offset;
    for (const Item* inner : entry.inside) innerY += emitItem(*inner, view.x, innerY, innerWidth, view) + kSpacing;
    out.push_back(GuiClip{std::nullopt});
    // This also keeps the divisor in the thumb's position above zero. A view of 100 over content
    // of 400 gets a thumb of 25, and offset 150 of 300 puts it 37.5 below the top.
    if (contentHeight > view.h && view.h > 0.0f) {
      const float thumb = std::max(kScrollBar, view.h * view.h / contentHeight);
      const float at = view.y + (view.h - thumb) * offset / (contentHeight - view.h);
      out.push_back(GuiFill{{view.x + view.w - kScrollBar, at, kScrollBar, thumb},
                            QuadPainter::ToSdl(kThumbColour * entry.item->tint)});
    }
    nextScrolls_[entry.item->key] = {view, contentHeight};
    y += view.h + kSpacing;
  }

  // Fixed places count from the window's corner; their text may run past the rectangle.
  const float originX = window ? area.rect.x : 0.0f;
  const float originY = window ? area.rect.y : 0.0f;
  // Drawn after the flow, so they lie over it, and skipped only when off the screen, not when
  // outside the window.
  for (const Item* item : fixed) {
    const SDL_FRect screen{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    const float skip = LineSkip(item->size);
    float top = originY + item->rect.y;
    for (const std::u32string& line : Wrap(item->text, item->size, item->rect.width)) {
      if (top + skip > screen.y && top < screen.h) {
        EmitText(line, item->size, kTextColour * item->tint, originX + item->rect.x, top, out);
      }
      top += skip;
    }
  }
}

}  // namespace sdl
