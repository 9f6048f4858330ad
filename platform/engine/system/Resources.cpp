// Resource lookup: every path is checked as text first, then by its canonical location, so
// neither "..", nor an absolute path, nor a symlink can reach outside the root.
#include "engine/system/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/system/Application.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/Debug.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Turns resource names into files under one root and loads texts, sprites and audio clips from
// them. A public call checks the path's text, then tries the name as given and with each
// extension, accepting a file only if its resolved location is under the resolved root. Sprites
// and clips also take numbers from two JSON tables. Root, caches and the record of missing sprites
// share one state behind one mutex, which is released before files are searched or messages
// logged.
constexpr std::array<std::string_view, 4> kTextExtensions = {".txt", ".json", ".xml", ".bytes"};
constexpr std::array<std::string_view, 2> kAudioExtensions = {".ogg", ".wav"};
constexpr std::array<std::string_view, 1> kSpriteExtensions = {".png"};
constexpr std::string_view kClipLengthTable = "Audio/ClipLengths.json";
constexpr std::string_view kPixelsPerUnitTable = "Sprites/PixelsPerUnit.json";
constexpr float kDefaultPixelsPerUnit = 100.0f;

// The mutex is not recursive, and Root(), CanonicalRoot() and ReadNumbers() lock it themselves, so
// none of them may be called while holding it. The sprite cache and both tables each keep the root
// they were filled for, and count as stale when it differs from the current one.
struct State {
  std::mutex mutex;
  std::optional<fs::path> root;  // empty until set or first asked
  std::optional<fs::path> canonicalRoot;  // resolved once per root, on the first look-up
  std::shared_ptr<const std::map<std::string, float>> clipLengths;
  fs::path clipLengthsRoot;
  std::set<std::string> spritesWithoutFile;  // paths asked for that had no picture
  std::shared_ptr<const std::map<std::string, float>> pixelsPerUnit;  // by folder under Sprites/
  fs::path pixelsPerUnitRoot;
  // Pictures found under the current root, by the path asked for: copies of templates ask for
  // the same few again and again, and each look-up resolves the file on disk. Missing ones are
  // looked for every time (they may appear, and are recorded above).
  std::map<std::string, SpriteRef, std::less<>> foundSprites;
  fs::path foundSpritesRoot;
};

State& GetState() {
  static State state;
  return state;
}

// Beside the binary (build/bin/<app>, build/tests/<test>, <prefix>/bin/<app> after an install),
// else the source tree the binary was built from; never the current folder, so a tool run from
// elsewhere finds the same content.
fs::path DefaultRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::string product = Application::productName();
    fs::path dir = exe.parent_path();
    // Tries the binary's own folder and up to three above it. For <prefix>/bin/<app> the second
    // round reaches <prefix>/share/<product>/resources.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
      for (const fs::path& candidate : {dir / "resources", dir / "share" / product / "resources"}) {
        if (fs::is_directory(candidate, ec)) return candidate;
      }
      // The top folder is its own parent, so going on would only repeat it.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
#ifdef GM_SOURCE_DIR
  return fs::path(GM_SOURCE_DIR) / "resources";
#else
  return exe.empty() ? fs::path("resources") : exe.parent_path() / "resources";
#endif
}

// The path as a log can show it: control bytes and backslashes written as escapes.
std::string Printable(std::string_view path) {
  std::string out;
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    // A newline becomes \x0a and a backslash \x5c, so an escape in the log cannot be confused with
    // the same characters in the path. Bytes from 0x80 up pass unchanged, which keeps UTF-8 names
    // readable.
    if (u < 0x20 || u == 0x7f || c == '\\') {
      static const char* const kHex = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

bool IsSafeRelative(std::string_view path) {
  // System calls end a path at its first zero byte, so the name opened would be shorter than the
  // name checked.
  if (path.find('\0') != std::string_view::npos) return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (!path.empty() && path.front() == '/') return false;
  std::size_t start = 0;
  // Compares whole parts between slashes: "a/../b" and "a/.." are refused, "a..b" passes. An empty
  // path passes too, so callers that need a name must test for it.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool CheckPath(std::string_view path) {
  if (IsSafeRelative(path)) return true;
  Debug::LogError("Resources: refused path \"" + Printable(path) + "\"");
  return false;
}

// Compares part by part, not as text, so /x/res does not contain /x/res2/a. The root counts as
// under itself. Both paths must be canonical for the answer to mean anything.
bool IsUnder(const fs::path& root, const fs::path& p) {
  auto r = root.begin();
  auto q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (q == p.end() || *r != *q) return false;
  }
  return true;
}

// Escapes is kept apart from No so that a search can stop and log it instead of trying the next
// name.
enum class Found { Yes, No, Escapes };

// Whether `candidate` is an existing entry of the wanted kind whose real place is inside the root.
Found Locate(const fs::path& canonicalRoot, const fs::path& candidate, fs::file_type kind) {
  std::error_code ec;
  // status follows symlinks, so the kind tested is that of the target; a dangling link counts as
  // not found.
  const fs::file_status status = fs::status(candidate, ec);
  if (ec || status.type() != kind) return Found::No;
  const fs::path real = fs::canonical(candidate, ec);
  if (ec) return Found::No;
  return IsUnder(canonicalRoot, real) ? Found::Yes : Found::Escapes;
}

std::optional<fs::path> CanonicalRoot() {
  const fs::path root = Resources::Root();
  State& s = GetState();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A root changed since Root() was read fails this comparison, and the path is resolved again.
    if (s.canonicalRoot && s.root == root) return s.canonicalRoot;
  }
  std::error_code ec;
  const fs::path real = fs::canonical(root, ec);
  if (ec) return std::nullopt;  // not kept: the folder may appear later
  std::lock_guard<std::mutex> lock(s.mutex);
  // Another thread may have set a new root while this one was being resolved; the result is then
  // returned but not stored for the wrong root.
  if (s.root == root) s.canonicalRoot = real;
  return real;
}

std::string LastPart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void LogEscape(std::string_view path) {
  Debug::LogError("Resources: refused \"" + Printable(path) + "\", it lies outside the resources root");
}

struct Lookup {
  Found found = Found::No;
  fs::path file;
};

// FindFile without the text check (callers have made it); an escape is logged here.
Lookup FindChecked(std::string_view path, std::span<const std::string_view> extensions) {
  if (path.empty()) return {};
  const auto root = CanonicalRoot();
  if (!root) return {};
  const fs::path base = *root / fs::path(std::string(path));
  // The order decides which file wins: the name as given, then the extensions in their listed
  // order, so .ogg comes before .wav.
  std::vector<fs::path> candidates{base};
  // The extension is appended rather than replaced, so "v1.2" becomes "v1.2.png" and not "v1.png".
  for (const std::string_view ext : extensions) candidates.push_back(fs::path(base.string() + std::string(ext)));
  for (const fs::path& candidate : candidates) {
    switch (Locate(*root, candidate, fs::file_type::regular)) {
      // Gives the path below the canonical root, not the link target; PixelsPerUnitOf relies on
      // this to work out the folder under Sprites.
      case Found::Yes: return {Found::Yes, candidate};
      case Found::Escapes: LogEscape(path); return {Found::Escapes, {}};
      case Found::No: break;
    }
  }
  return {};
}

// Treats an escape like a missing file, for callers that need no distinction; LoadText looks at
// the Lookup itself.
std::optional<fs::path> FileOf(const Lookup& lookup) {
  if (lookup.found != Found::Yes) return std::nullopt;
  return lookup.file;
}

// Content files are small; anything past the cap is a wrong file, not content.
constexpr std::size_t kMaxTextBytes = 16 * BoundedFile::kMiB;

std::optional<std::string> ReadFile(const fs::path& file) {
  FileReadResult read = BoundedFile::Read(file, kMaxTextBytes);
  if (!read.ok()) {
    Debug::LogError("Resources: " + file.string() + " " + read.reason);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

enum class IfMissing { Log, Quiet };

// Lists one folder, not its subfolders, as sorted names without their last extension. The set
// merges "a.ogg" and "a.wav" into one "a". An empty extension list accepts every file whose name
// does not start with a dot.
std::vector<std::string> ListFolder(std::string_view folder, std::span<const std::string_view> extensions,
                                    IfMissing ifMissing) {
  std::vector<std::string> names;
  const auto root = CanonicalRoot();
  const fs::path dir = root ? (folder.empty() ? *root : *root / fs::path(std::string(folder))) : fs::path();
  const Found found = root ? Locate(*root, dir, fs::file_type::directory) : Found::No;
  if (found == Found::Escapes) {
    LogEscape(folder);
    return names;
  }
  if (found == Found::No) {
    if (ifMissing == IfMissing::Log) {
      Debug::LogWarning("Resources: no folder \"" + Printable(folder) + "\"");
    }
    return names;
  }
  std::set<std::string> unique;
  std::error_code ec;
  // An error while stepping ends the loop, and the names gathered so far are still returned.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string file = entry.filename().string();
    if (file.empty() || file.front() == '.') continue;
    const std::string ext = entry.extension().string();
    if (!extensions.empty() &&
        std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) {
      continue;
    }
    const Found f = Locate(*root, entry, fs::file_type::regular);
    // One entry leading outside is logged and left out; the rest of the folder is still listed.
    if (f == Found::Escapes) LogEscape(std::string(folder) + "/" + file);
    if (f != Found::Yes) continue;
    unique.insert(entry.stem().string());
  }
  names.assign(unique.begin(), unique.end());
  return names;
}

// A table of the current root naming numbers (a JSON object), read once per root into `cache`
// and shared, not copied, by its readers (every sprite load asks for one);
// a number outside [low, high] is skipped with a warning saying it is not `what`.
using Numbers = std::shared_ptr<const std::map<std::string, float>>;
// Describes one table for ReadNumbers. The member pointers select which cache and root in State
// belong to it, so both tables share the same reading code.
struct NumberTable {
  std::string_view path;
  double low;
  double high;
  std::string_view what;
  Numbers State::*cache;
  fs::path State::*cacheRoot;
};

Numbers ReadNumbers(const NumberTable& t) {
  const fs::path root = Resources::Root();
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The member access binds first: this reads s.*(t.cache), the State field the table names.
    if (s.*t.cache && s.*t.cacheRoot == root) return s.*t.cache;
  }
  // Reading happens without the lock, so two threads may both read the file; each ends with a
  // complete table and the later store stays.
  std::map<std::string, float> table;
  if (const auto file = FileOf(FindChecked(t.path, {}))) {
    // Parsing does not throw here. Malformed or unreadable text gives a value that is not an
    // object, and the table stays empty.
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(*file).value_or(""), nullptr, false);
    if (!doc.is_object()) {
      Debug::LogError("Resources: \"" + std::string(t.path) + "\" is not a JSON object");
    } else {
      for (const auto& [key, value] : doc.items()) {
        // NaN stands for a value of another type, so it fails the finite test and gets the same
        // warning as a number out of range.
        const double number = value.is_number() ? value.get<double>() : std::nan("");
        if (std::isfinite(number) && number >= t.low && number <= t.high) {
          table[key] = static_cast<float>(number);
        } else {
          Debug::LogWarning("Resources: \"" + Printable(key) + "\" in " + std::string(t.path) + " is not " +
                            std::string(t.what));
        }
      }
    }
  }
  auto shared = std::make_shared<const std::map<std::string, float>>(std::move(table));
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An empty table is stored as well, so a missing file is not looked for again while the root
  // stays the same.
  s.*t.cache = shared;
  s.*t.cacheRoot = root;
  return shared;
}

// Seconds by clip path or name.
Numbers ClipLengths() {
  return ReadNumbers({kClipLengthTable, 0.0, std::numeric_limits<float>::max(), "a length", &State::clipLengths,
               &State::clipLengthsRoot});
}

// The pictures' densities by folder or picture ("Textures/GameElements" -> 200).
Numbers PixelsPerUnitTable() {
  return ReadNumbers(
      {kPixelsPerUnitTable, 1.0, 10000.0, "a density", &State::pixelsPerUnit, &State::pixelsPerUnitRoot});
}

// The density of a picture file: its own entry (path without ".png"), else its folder's, else
// the nearest enclosing folder's.
float PixelsPerUnitOf(const fs::path& file) {
  const auto root = CanonicalRoot();
  if (!root) return kDefaultPixelsPerUnit;
  const fs::path relative = file.lexically_relative(*root / "Sprites");
  const Numbers numbers = PixelsPerUnitTable();
  const std::map<std::string, float>& table = *numbers;
  fs::path own = relative;
  own.replace_extension();
  if (const auto it = table.find(own.generic_string()); it != table.end()) return it->second;
  fs::path folder = relative.parent_path();
  // For Sprites/Textures/GameElements/Gem.png the keys tried are "Textures/GameElements/Gem",
  // "Textures/GameElements", "Textures" and finally "". The empty key is looked up before giving
  // up, so an entry under it replaces the default density for the whole tree.
  while (true) {
    if (const auto it = table.find(folder.generic_string()); it != table.end()) return it->second;
    if (folder.empty()) return kDefaultPixelsPerUnit;
    folder = folder.parent_path();
  }
}

// Builds a clip from a file, a length or both; only when neither exists is there no clip. File and
// length are each looked for by full path first, then by the last part alone, so "Music/Theme" can
// be served by Audio/Theme.ogg. The path must have passed the text check already.
std::optional<AudioClipRef> MakeClip(std::string_view path, const std::map<std::string, float>& lengths) {
  AudioClipRef clip;
  clip.name = LastPart(path);
  clip.file = FileOf(FindChecked("Audio/" + std::string(path), kAudioExtensions));
  if (!clip.file && clip.name != path) {
    clip.file = FileOf(FindChecked("Audio/" + clip.name, kAudioExtensions));
  }
  auto it = lengths.find(std::string(path));
  if (it == lengths.end()) it = lengths.find(clip.name);
  if (it != lengths.end()) clip.length = it->second;
  if (!clip.file && it == lengths.end()) return std::nullopt;
  return clip;
}

}  // namespace

// Drops what was resolved for the former root. The number tables are left alone, as they compare
// their own root when next read. An empty path returns to the default search on the next Root()
// call.
void Resources::SetRoot(fs::path root) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.canonicalRoot.reset();
  s.foundSprites.clear();
  s.foundSpritesRoot.clear();
  if (root.empty()) {
    s.root.reset();
  } else {
    s.root = std::move(root);
  }
}

// Settles the default on first use and keeps it until SetRoot. Returned by value, because another
// thread may replace the stored path once the lock is released.
fs::path Resources::Root() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.root) s.root = DefaultRoot();
  return *s.root;
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            std::span<const std::string_view> extensions) {
  if (!CheckPath(path)) return std::nullopt;
  return FileOf(FindChecked(path, extensions));
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!CheckPath(path)) return std::nullopt;
  const Lookup lookup = FindChecked(path, kTextExtensions);
  if (lookup.found == Found::Escapes) return std::nullopt;  // already logged
  if (lookup.found == Found::Yes) {
    return ReadFile(lookup.file);  // a failure is logged with its reason
  }
  Debug::LogWarning("Resources: no resource at \"" + Printable(path) + "\"");
  return std::nullopt;
}

bool Resources::IsSafePath(std::string_view path) { return IsSafeRelative(path); }

// Tries the text extensions only: a picture is found by its full file name, not by its name
// without ".png".
bool Resources::Exists(std::string_view path) {
  if (!CheckPath(path)) return false;
  return FindChecked(path, kTextExtensions).found == Found::Yes;
}

std::vector<std::string> Resources::LoadAllNames(std::string_view folder) {
  if (!CheckPath(folder)) return {};
  return ListFolder(folder, {}, IfMissing::Log);
}

// A missing picture still yields a SpriteRef with its name but no file, and the path is recorded;
// only an empty or refused path gives nullopt. Like clips, a path not found in full is tried again
// by its last part directly under Sprites.
std::optional<SpriteRef> Resources::LoadSprite(std::string_view path) {
  if (!CheckPath(path) || path.empty()) return std::nullopt;
  const fs::path root = Root();
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.foundSpritesRoot == root) {
      if (const auto it = s.foundSprites.find(path); it != s.foundSprites.end()) return it->second;
    }
  }
  SpriteRef sprite;
  sprite.name = LastPart(path);
  sprite.file = FileOf(FindChecked("Sprites/" + std::string(path), kSpriteExtensions));
  if (!sprite.file && sprite.name != path) {
    sprite.file = FileOf(FindChecked("Sprites/" + sprite.name, kSpriteExtensions));
  }
  if (!sprite.file) {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.spritesWithoutFile.insert(std::string(path));
  } else {
    // Worked out before locking, since it takes the same mutex itself.
    sprite.pixelsPerUnit = PixelsPerUnitOf(*sprite.file);
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.foundSpritesRoot != root) {
      s.foundSprites.clear();
      s.foundSpritesRoot = root;
    }
    // emplace keeps an entry another thread stored first.
    s.foundSprites.emplace(std::string(path), sprite);
  }
  return sprite;
}

std::vector<std::string> Resources::SpritesWithoutFile() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.spritesWithoutFile.begin(), s.spritesWithoutFile.end()};
}

// The record is emptied only here; a change of root leaves it as it is.
void Resources::ForgetSpritesWithoutFile() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.spritesWithoutFile.clear();
}

std::optional<AudioClipRef> Resources::LoadAudioClip(std::string_view path) {
  if (!CheckPath(path)) return std::nullopt;
  if (auto clip = MakeClip(path, *ClipLengths())) return clip;
  Debug::LogWarning("Resources: no audio clip \"" + Printable(path) + "\"");
  return std::nullopt;
}

std::vector<AudioClipRef> Resources::LoadAllAudioClips(std::string_view folder) {
  if (!CheckPath(folder)) return {};
  // Holding the shared pointer keeps the map alive through the loops even if another thread
  // replaces the cached table.
  const Numbers table = ClipLengths();
  const std::map<std::string, float>& lengths = *table;
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::set<std::string> paths;
  // Quiet, because a folder may exist only as entries in the length table.
  for (const std::string& name : ListFolder("Audio/" + std::string(folder), kAudioExtensions, IfMissing::Quiet)) {
    paths.insert(prefix + name);
  }
  for (const auto& [key, length] : lengths) {
    // Takes direct children only: for "Music", "Music/Theme" fits but "Music/Old/Theme" does not.
    // Table keys have not been through CheckPath, so their text is checked before MakeClip builds
    // a file path from them.
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
        key.find('/', prefix.size()) == std::string::npos && IsSafeRelative(key)) {
      paths.insert(key);
    }
  }
  std::vector<AudioClipRef> clips;
  for (const std::string& p : paths) {
    if (auto clip = MakeClip(p, lengths)) clips.push_back(std::move(*clip));
  }
  return clips;
}

}  // namespace engine
