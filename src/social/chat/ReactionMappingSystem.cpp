// The mood table and its matchers.
#include "social/chat/ReactionMappingSystem.h"

#include <algorithm>
#include <set>

#include "encoding/Utf8.h"
#include "engine/system/Debug.h"

namespace game {

namespace {

using T = CharacterReactionType;

// Walked in this order, group by group and word by word: the order decides ties.
const std::vector<std::pair<T, std::vector<std::string>>> kWords = {
    {T::common,
     {"common", "normal", "regular", "standard", "basic", "default", "usual", "typical", "ordinary", "general",
      "simple", "plain", "casual", "everyday", "routine", "natural", "معمولی", "عادی", "طبیعی", "ساده", "روزمره",
      "متعارف", "استاندارد", "پایه"}},
    {T::glad,
     {"glad",     "happy",     "joy",       "joyful",   "cheerful", "pleased", "delighted", "excited", "thrilled",
      "elated",   "content",   "satisfied", "positive", "upbeat",   "bright",  "merry",     "jubilant", "ecstatic",
      "blissful", "euphoric",  "overjoyed", "gleeful",  "خوشحال",   "شاد",     "خوش",       "مسرور",   "راضی",
      "خشنود",    "سرخوش",     "شادمان",    "باشادی",   "خرم",      "مبسوط",   "خندان",     "امیدوار", "مثبت",
      "روشن"}},
    {T::laugh,
     {"laugh",        "funny",    "hilarious", "amusing",  "humorous",  "comic",   "witty",     "silly",
      "playful",      "joking",   "comical",   "entertaining", "chuckling", "giggling", "smiling", "grinning",
      "cheerful",     "lighthearted", "jovial", "whimsical", "droll",   "facetious", "خنده",    "خندیدن",
      "بامزه",        "خنده دار", "طنز",       "شوخ",      "بذله گو",   "سرگرم کننده", "مضحک", "کمدی",
      "طنزآمیز",      "شوخی",     "خوش مزه",   "لطیف"}},
    {T::surprised,
     {"surprised", "shock",      "shocked",    "amazed",     "astonished",    "stunned",   "bewildered",
      "astounded", "flabbergasted", "startled", "dumbfounded", "speechless",  "wow",       "incredible",
      "unbelievable", "remarkable", "extraordinary", "unexpected", "sudden", "abrupt",    "unforeseen",
      "mind-blowing", "jaw-dropping", "تعجب",   "شگفت",       "حیرت",          "متعجب",     "شوکه",
      "مبهوت",     "حیران",      "مات",        "بهت زده",    "ناباور",        "غافلگیر",   "یکدفعه",
      "ناگهان",    "عجیب",       "فوق العاده"}},
    {T::worried,
     {"worried", "sad",     "concerned", "anxious",  "troubled",  "distressed", "upset",    "disappointed",
      "melancholy", "sorrowful", "gloomy", "depressed", "down",    "blue",       "dejected", "despondent",
      "disheartened", "discouraged", "fearful", "apprehensive", "nervous", "uneasy", "bothered", "stressed",
      "tense",   "نگران",   "غمگین",     "محزون",    "متاسف",     "ناراحت",     "دلگیر",    "افسرده",
      "پریشان",  "اندوهگین", "غصه دار",  "دلتنگ",    "ملول",      "مضطرب",      "تشویش",    "اضطراب",
      "ترس"}},
    {T::thinking,
     {"thinking",  "pondering",   "processing", "contemplating", "reflecting", "considering", "analyzing",
      "evaluating", "deliberating", "meditating", "reasoning",   "calculating", "planning",   "strategizing",
      "studying",  "examining",   "investigating", "exploring",  "wondering",  "questioning", "curious",
      "thoughtful", "pensive",    "introspective", "فکر",        "تفکر",       "اندیشه",      "تامل",
      "بررسی",     "تحلیل",       "مطالعه",      "کنکاش",        "پردازش",     "تدبر",        "درنظرگیری",
      "محاسبه",    "برنامه ریزی", "استدلال",     "تعمق"}},
};

// White space is tested unit by unit, including the no-break and ideographic spaces a chat tag may
// carry. The zero-width non-joiner of Persian text, U+200C, lies just past the U+2000 to U+200A
// range, so it counts as part of a word.
bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0' || c == u'\u0085' || c == u'\u1680' ||
         (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' ||
         c == u'\u205F' || c == u'\u3000';
}

}  // namespace

// A code point above 0xFFFF becomes two units, so the edit distance and run lengths count it
// twice. U+1F600 leaves 0xF600 after the subtraction: the top bits give 0xD83D, the low ten bits
// 0xDE00.
std::u16string ReactionMappingSystem::ToUtf16(std::string_view text) {
  std::u16string out;
  for (char32_t c : encoding::Utf8::Decode(text)) {
    if (c > 0xFFFF) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string ReactionMappingSystem::ToUtf8(const std::u16string& text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Two units are joined only when a high half is followed directly by a low half. The bound
    // check comes before the look ahead, so a high half at the very end is passed on as a point of
    // its own.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      points.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      points.push_back(c);
    }
  }
  return encoding::Utf8::Encode(points);
}

// Only A to Z change; Persian letters and accented Latin ones keep their code. The text is taken
// by value, so the caller's string stays as it was.
std::u16string ReactionMappingSystem::Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

// Spaces inside the text stay, which lets two-word entries of the table match. Text made of white
// space alone comes back empty.
std::u16string ReactionMappingSystem::Trim(const std::u16string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

ReactionMappingSystem::Groups& ReactionMappingSystem::ReactionWordGroups() {
  // Built from kWords on the first call and kept until the program ends. The reference leads to
  // the one shared table, so words added later are seen by every following look-up.
  static Groups groups = [] {
    Groups built;
    for (const auto& [type, words] : kWords) {
      std::vector<std::u16string> converted;
      for (const std::string& word : words) converted.push_back(ToUtf16(word));
      built.emplace_back(type, std::move(converted));
    }
    return built;
  }();
  return groups;
}

CharacterReactionType ReactionMappingSystem::FindBestReactionMatch(std::string_view tag) {
  if (tag.empty()) {
    engine::Debug::LogWarning("Empty reaction tag provided, using common reaction");
    return T::common;
  }
  // An equal word would also score 1 in the fuzzy pass; looking it up first skips the scoring of
  // the whole table. A tag of white space alone passes the empty check, finds no equal word,
  // scores 0 everywhere and ends as common without the warning.
  if (const std::optional<T> exact = FindExactMatch(tag)) return *exact;
  return FindFuzzyMatch(tag);
}

std::optional<CharacterReactionType> ReactionMappingSystem::FindExactMatch(std::string_view tag) {
  const std::u16string wanted = Lower(Trim(ToUtf16(tag)));
  for (const auto& [type, words] : ReactionWordGroups()) {
    for (const std::u16string& word : words) {
      // A word may stand in several groups: "cheerful" is listed under glad and laugh, and glad
      // wins because it comes first. Reordering the groups changes such answers.
      if (Lower(word) == wanted) return type;
    }
  }
  return std::nullopt;
}

CharacterReactionType ReactionMappingSystem::FindFuzzyMatch(std::string_view tag) {
  const std::u16string wanted = Lower(Trim(ToUtf16(tag)));
  T best = T::common;
  float bestScore = 0.0f;
  for (const auto& [type, words] : ReactionWordGroups()) {
    for (const std::u16string& word : words) {
      const float score = Similarity(wanted, Lower(word));
      // There is no minimum score: whatever scores above 0 can win, so an unrelated tag sharing a
      // single letter with some word still gets that word's group. The strict comparison is what
      // keeps the earlier word on a tie.
      if (score > bestScore) {
        best = type;
        bestScore = score;
      }
    }
  }
  return best;
}

// Only two rows of the distance table are kept. previous[j] holds the cost of turning the first i
// - 1 units of a into the first j units of b, and current is filled from it. "sad" to "glad" costs
// 2: one replacement and one insertion.
int ReactionMappingSystem::LevenshteinDistance(const std::u16string& a, const std::u16string& b) {
  std::vector<int> previous(b.size() + 1);
  std::vector<int> current(b.size() + 1);
  // Reaching j units from an empty prefix takes j insertions. With an empty a this row is already
  // the answer.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      // The three candidates drop a unit of a, insert a unit of b, or step diagonally, which is
      // free when both units are equal.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
    }
    std::swap(previous, current);
  }
  // The last swap moved the finished row into previous, so the result is read there and not from
  // current.
  return previous[b.size()];
}

// Containment either way gives a flat 0.8 whatever the lengths. An empty text is found in every
// other, so it would score 0.8 too; Similarity returns before that can happen.
float ReactionMappingSystem::CalculateContainsSimilarity(const std::u16string& a, const std::u16string& b) {
  if (a.find(b) != std::u16string::npos || b.find(a) != std::u16string::npos) return 0.8f;
  std::size_t longest = 0;
  for (std::size_t start = 0; start < a.size(); ++start) {
    // Lengths start one above the best run so far, so only an improvement is tried. Once a run is
    // not found in b, no longer run from the same start can be, hence the break.
    for (std::size_t length = longest + 1; start + length <= a.size(); ++length) {
      if (b.find(a.substr(start, length)) == std::u16string::npos) break;
      longest = length;
    }
  }
  // Shared runs of one or two units count for nothing: "sad" and "glad" share only "ad" and get 0.
  // "worry" and "worried" share "worr", which gives 4 / 7, about 0.57.
  if (longest < 3) return 0.0f;
  return static_cast<float>(longest) / static_cast<float>(std::max(a.size(), b.size()));
}

// Sets drop order and repeats, so anagrams score 1. "sad" and "glad" share a and d out of five
// distinct letters, which gives 0.4.
float ReactionMappingSystem::CalculateJaccardSimilarity(const std::u16string& a, const std::u16string& b) {
  const std::set<char16_t> left(a.begin(), a.end());
  const std::set<char16_t> right(b.begin(), b.end());
  std::size_t both = 0;
  for (char16_t c : left) both += right.count(c);
  // Shared characters are counted in both sets, so they are taken off once. The result is 0 only
  // when both texts are empty, and the next line guards that division.
  const std::size_t either = left.size() + right.size() - both;
  return either == 0 ? 0.0f : static_cast<float>(both) / static_cast<float>(either);
}

float ReactionMappingSystem::Similarity(const std::u16string& a, const std::u16string& b) {
  // Equality is tested before emptiness, so two empty texts score 1 while one empty text against a
  // filled one scores 0. After both checks the length below is at least 1.
  if (a == b) return 1.0f;
  if (a.empty() || b.empty()) return 0.0f;
  const float distance = static_cast<float>(LevenshteinDistance(a, b));
  const float length = static_cast<float>(std::max(a.size(), b.size()));
  const float contains = CalculateContainsSimilarity(a, b);
  const float jaccard = CalculateJaccardSimilarity(a, b);
  // The weights add up to 1. "hapy" against "happy": all letters shared gives 0.2, the run "hap"
  // gives 3 / 5 * 0.3 = 0.18, one edit in five gives 0.8 * 0.5 = 0.4, together 0.78.
  return jaccard * 0.2f + (contains * 0.3f + (1.0f - distance / length) * 0.5f);
}

// The texts are compared as given, without the trimming and lower-casing the tag look-ups do
// first. "Happy" against "happy" therefore scores about 0.76, not 1.
float ReactionMappingSystem::CalculateSimilarity(std::string_view a, std::string_view b) {
  return Similarity(ToUtf16(a), ToUtf16(b));
}

std::vector<std::string> ReactionMappingSystem::GetWordsForReaction(CharacterReactionType type) {
  std::vector<std::string> out;
  for (const auto& [group, words] : ReactionWordGroups()) {
    if (group != type) continue;
    for (const std::u16string& word : words) out.push_back(ToUtf8(word));
  }
  return out;
}

void ReactionMappingSystem::AddWordsToReaction(CharacterReactionType type, const std::vector<std::string>& words) {
  for (auto& [group, list] : ReactionWordGroups()) {
    if (group != type) continue;
    for (const std::string& word : words) {
      if (word.empty()) continue;
      const std::u16string lowered = Lower(ToUtf16(word));
      // Duplicates are looked for in this group alone. A word that an earlier group also holds is
      // still appended, but the exact look-up goes on answering with the earlier group.
      if (std::find(list.begin(), list.end(), lowered) == list.end()) list.push_back(lowered);
    }
  }
}

}  // namespace game
