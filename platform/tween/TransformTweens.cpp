// Transform shortcuts: which property each reads and writes, on the shared engine-target link.
#include "tween/TransformTweens.h"

#include <cmath>
#include <utility>

#include "tween/TargetLink.h"
#include "tween/Tweens.h"

namespace tween {

using engine::Transform;
using engine::Vector3;

namespace {

// Chooses between the world and local accessors for positions and angles. Scale has just a local
// accessor here, so Read and Write ignore the space for it.
enum class Space { World, Local };
enum class Axis { X, Y, Z };
enum class Property { Position, Scale, Angles };

// Returns a reference into `v`, so one helper serves both for reading a component and for
// assigning it. The result is valid as long as the caller's vector is. Z is returned after the
// switch, which gives every path a return value.
float& Part(Vector3& v, Axis axis) {
  switch (axis) {
    case Axis::X:
      return v.x;
    case Axis::Y:
      return v.y;
    case Axis::Z:
      break;
  }
  return v.z;
}

// nearbyint follows the current rounding mode. In the default mode halves go to the even
// neighbour: 2.5 becomes 2 and 3.5 becomes 4.
Vector3 Snap(Vector3 v, Snapping snapping) {
  if (snapping == Snapping::Off) return v;
  return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

// Must stay paired with Write: the same property and space have to reach matching accessors, or a
// tween would start from a value in one space and write it into the other.
Vector3 Read(const Transform& t, Property property, Space space) {
  switch (property) {
    case Property::Position:
      return space == Space::World ? t.position() : t.localPosition();
    case Property::Scale:
      return t.localScale();
    case Property::Angles:
      return space == Space::World ? t.eulerAngles() : t.localEulerAngles();
  }
  // Reached just for a value outside the enum, since each enumerator returns above.
  return {};
}

void Write(Transform& t, Property property, Space space, Vector3 v) {
  switch (property) {
    case Property::Position:
      space == Space::World ? t.SetPosition(v) : t.SetLocalPosition(v);
      return;
    case Property::Scale:
      t.SetLocalScale(v);
      return;
    case Property::Angles:
      space == Space::World ? t.SetEulerAngles(v) : t.SetLocalEulerAngles(v);
      return;
  }
}

// The lambda captures the two selectors by value, while ReadOf supplies the weak handle. After the
// transform is destroyed the getter yields a default vector instead of calling Read.
Getter<Vector3> Reader(Transform& t, Property property, Space space) {
  return ReadOf<Vector3>(t, [property, space](Transform& x) { return Read(x, property, space); });
}

// Snapping is applied to what reaches the transform, not to the value the tween passes in.
// Successive values 0.4, 0.8 and 1.2 on an axis are therefore written as 0, 1 and 1.
Setter<Vector3> Writer(Transform& t, Property property, Space space,
                       Snapping snapping = Snapping::Off) {
  return WriteOf<Vector3>(t, [property, space, snapping](Transform& x, const Vector3& v) {
    Write(x, property, space, Snap(v, snapping));
  });
}

// The factories called below receive just a getter and a setter, so the kill key and liveness
// check have to be attached separately. The pointer type is a template parameter so that a
// SequencePtr comes back as a SequencePtr, not as a plain tween.
template <class Made>
Made Linked(Transform& t, Made tween) {
  LinkTo(*tween, t);
  return tween;
}

// Writes all three components each step, so two of these on the same property of one transform
// overwrite each other. OneAxis is the way to animate axes independently.
TweenerPtr Whole(Transform& t, Property property, Space space, Vector3 end, float duration,
                 Snapping snapping) {
  return Linked(t, To<Vector3>(Reader(t, property, space), Writer(t, property, space, snapping),
                               end, duration));
}

// One axis moves; the others keep whatever they hold when each value is written.
TweenerPtr OneAxis(Transform& t, Property property, Space space, Axis axis, float end,
                   float duration, Snapping snapping) {
  // OnTarget links the tween itself, so Linked is not needed here.
  return OnTarget<float>(
      t,
      [property, space, axis](Transform& x) {
        // Part needs a named vector to refer into; the float is copied out before `v` goes away.
        Vector3 v = Read(x, property, space);
        return Part(v, axis);
      },
      [property, space, axis, snapping](Transform& x, const float& value) {
        // Reading again before each write is what lets an X tween and a Y tween run together on
        // one transform.
        Vector3 v = Read(x, property, space);
        // Rounds the animated axis alone. With a position of (1.3, 2.7, 0) and an X value of 4.6,
        // the snapped write is (5, 2.7, 0).
        Part(v, axis) = snapping == Snapping::On ? std::nearbyint(value) : value;
        Write(x, property, space, v);
      },
      end, duration);
}

}  // namespace

TweenerPtr DOMove(Transform& t, Vector3 end, float duration, Snapping snapping) {
  return Whole(t, Property::Position, Space::World, end, duration, snapping);
}
TweenerPtr DOMoveX(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::World, Axis::X, end, duration, snapping);
}
TweenerPtr DOMoveY(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::World, Axis::Y, end, duration, snapping);
}
TweenerPtr DOMoveZ(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::World, Axis::Z, end, duration, snapping);
}
TweenerPtr DOLocalMove(Transform& t, Vector3 end, float duration, Snapping snapping) {
  return Whole(t, Property::Position, Space::Local, end, duration, snapping);
}
TweenerPtr DOLocalMoveX(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::Local, Axis::X, end, duration, snapping);
}
TweenerPtr DOLocalMoveY(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::Local, Axis::Y, end, duration, snapping);
}
TweenerPtr DOLocalMoveZ(Transform& t, float end, float duration, Snapping snapping) {
  return OneAxis(t, Property::Position, Space::Local, Axis::Z, end, duration, snapping);
}

// Space::Local is passed to fill the parameter; Read and Write reach localScale whichever space is
// given.
TweenerPtr DOScale(Transform& t, Vector3 end, float duration) {
  return Whole(t, Property::Scale, Space::Local, end, duration, Snapping::Off);
}
// The end applies to each axis as an absolute value, not as a factor: 2 takes a scale of (1, 3, 1)
// to (2, 2, 2), so the original proportions are lost.
TweenerPtr DOScale(Transform& t, float end, float duration) {
  return DOScale(t, Vector3{end, end, end}, duration);
}
TweenerPtr DOScaleX(Transform& t, float end, float duration) {
  return OneAxis(t, Property::Scale, Space::Local, Axis::X, end, duration, Snapping::Off);
}
TweenerPtr DOScaleY(Transform& t, float end, float duration) {
  return OneAxis(t, Property::Scale, Space::Local, Axis::Y, end, duration, Snapping::Off);
}
TweenerPtr DOScaleZ(Transform& t, float end, float duration) {
  return OneAxis(t, Property::Scale, Space::Local, Axis::Z, end, duration, Snapping::Off);
}

// Uses ToAngles instead of Whole because plain interpolation of the numbers would turn the wrong
// way across the wrap: from 350 to 10 degrees it would go back 340 degrees, where the short way is
// 20.
TweenerPtr DORotate(Transform& t, Vector3 endAngles, float duration) {
  return Linked(t, ToAngles(Reader(t, Property::Angles, Space::World),
                            Writer(t, Property::Angles, Space::World), endAngles, duration));
}
TweenerPtr DOLocalRotate(Transform& t, Vector3 endAngles, float duration) {
  return Linked(t, ToAngles(Reader(t, Property::Angles, Space::Local),
                            Writer(t, Property::Angles, Space::Local), endAngles, duration));
}

// The waypoints are taken by value and moved on, so a caller passing a temporary pays for no copy.
// Reader and Writer must use the same space as the waypoints, here world coordinates.
TweenerPtr DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type,
                  int resolution) {
  return Linked(t, ToPath(Reader(t, Property::Position, Space::World),
                          Writer(t, Property::Position, Space::World), std::move(waypoints),
                          duration, type, resolution));
}
TweenerPtr DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type,
                       int resolution) {
  return Linked(t, ToPath(Reader(t, Property::Position, Space::Local),
                          Writer(t, Property::Position, Space::Local), std::move(waypoints),
                          duration, type, resolution));
}

// Both the jump and the sequence around it are linked to the transform. Once nested, the jump
// refuses Kill and ignores Pause, so the sequence needs its own target key and liveness to be
// found and stopped.
SequencePtr DOLocalJump(Transform& t, Vector3 end, float power, int count, float duration) {
  TweenerPtr jump =
      Linked(t, Jump(Reader(t, Property::Position, Space::Local),
                     Writer(t, Property::Position, Space::Local), end, power, count, duration));
  SequencePtr sequence = MakeSequence();
  // Append has to come while neither tween has started, which holds here because both were just
  // made.
  sequence->Append(jump);
  return Linked(t, std::move(sequence));
}

// Works on the local position, so motion of a parent during the punch still carries the transform
// along instead of being overwritten.
TweenerPtr DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato,
                           float elasticity) {
  return Linked(
      t, Punch(Reader(t, Property::Position, Space::Local),
               Writer(t, Property::Position, Space::Local), punch, duration, vibrato, elasticity));
}
TweenerPtr DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato,
                        float elasticity) {
  return Linked(
      t, Punch(Reader(t, Property::Scale, Space::Local), Writer(t, Property::Scale, Space::Local),
               punch, duration, vibrato, elasticity));
}
// The punch is applied to the Euler triple through the ordinary vector reader and writer, without
// the short-way handling of ToAngles.
TweenerPtr DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato,
                           float elasticity) {
  return Linked(
      t, Punch(Reader(t, Property::Angles, Space::Local), Writer(t, Property::Angles, Space::Local),
               punch, duration, vibrato, elasticity));
}

// The random source is moved on without being examined, so the empty default also goes to Shake as
// it is.
TweenerPtr DOShakePosition(Transform& t, Vector3 strength, float duration, int vibrato,
                           float randomness, RandomSource random) {
  return Linked(t, Shake(Reader(t, Property::Position, Space::Local),
                         Writer(t, Property::Position, Space::Local), strength, duration, vibrato,
                         randomness, std::move(random)));
}
TweenerPtr DOShakeScale(Transform& t, Vector3 strength, float duration, int vibrato,
                        float randomness, RandomSource random) {
  return Linked(
      t, Shake(Reader(t, Property::Scale, Space::Local), Writer(t, Property::Scale, Space::Local),
               strength, duration, vibrato, randomness, std::move(random)));
}
// Strength is in degrees here, because the reader and writer work on local Euler angles.
TweenerPtr DOShakeRotation(Transform& t, Vector3 strength, float duration, int vibrato,
                           float randomness, RandomSource random) {
  return Linked(
      t, Shake(Reader(t, Property::Angles, Space::Local), Writer(t, Property::Angles, Space::Local),
               strength, duration, vibrato, randomness, std::move(random)));
}

}  // namespace tween
