// The standard easing equations, written on progress in 0..1.
#include "tween/Easing.h"

#include <cmath>
#include <numbers>

namespace tween {
namespace {

// Maps progress to eased progress with closed formulas, one switch case per curve and no state.
// Out curves are their In curve turned around, 1 - In(1 - t), and InOut curves join two half-size
// pieces that meet at 0.5. Progress isn't clamped here; just the curves whose formula misses 0 or
// 1 at an end pin that end.
constexpr float kPi = std::numbers::pi_v<float>;
// With this value InBack dips to about -0.1 near t = 0.42, and OutBack rises to about 1.1.
constexpr float kBack = 1.70158f;
// InOutBack halves its pieces, which would halve the overshoot too; the larger factor brings it
// back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplied by 10t, this gives one full swing per 0.3 of progress.
constexpr float kElastic = 2.0f * kPi / 3.0f;
// Multiplied by 20t, one full swing per 0.225 of progress.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas that touch 1 where they meet. As d * d equals n, the first reaches n / (d * d) =
// 1 at t = 1 / d; the later ones are centred on their low points at 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, Out and InOut of the power curves share one shape.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
// The factor 2^(n-1) brings the first half to 0.5 at the middle: for n = 3, 4 * 0.125.
float InOutPow(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, instead of 0.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // Both halves give 2^0 / 2 = 0.5 at the middle.
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      // Progress slightly past 1 would make the root's argument negative and the result NaN; fmax
      // holds it at 0.
      return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      return t < 0.5f
                 ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                 : (std::sqrt(std::fmax(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) /
                       2.0f;
    case Ease::InElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // At t = 1 the fading swing still adds about 0.0005, so the ends are returned exactly above.
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // At t = 0.5 the sine is -1, so both halves give 0.5.
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                            2.0f
                      : std::pow(2.0f, -20.0f * t + 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                            1.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) *
                        ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                    2.0f) /
                       2.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25, OutBounce(0.5) is 0.765625, giving about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached just for a value outside the enumerators, which then eases linearly.
  return t;
}

}  // namespace tween
