// The frame loop driver. Step runs one whole frame, in this order: advance the clock; input
// (EngineHooks, FrameStage::Input); run the work posted to the main-thread queue; Start for
// components that have not had it; pointer events; Update; routines; animators, agents and
// audio (FrameStage::Simulation); LateUpdate; OnGUI (GuiLayer); end-of-frame routines;
// deferred destroys; scene loading and activation; a requested quit.
#pragma once

#include "engine/loop/Time.h"

namespace engine {

class Runtime {
 public:
  // One frame of dt unscaled seconds (negative or not finite counts as 0, logged).
  static void Step(float dt);
  // True while Step runs.
  static bool inFrame();

  // Drops every object, routine, scene, template and listener without calling hooks, and
  // resets the clock. For tests and for a fresh start. Also makes Application::Quit reach Quit.
  static void Reset(ClockSource clock = ClockSource::Virtual);

  // Application pause and focus: OnApplicationPause / OnApplicationFocus to every awake
  // component on an active object; repeated calls with no change are ignored.
  static void Pause();
  static void Resume();
  static void GainFocus();
  static void LoseFocus();
  static bool isPaused();

  // Asks the application to end (Application::Quit comes here): OnApplicationQuit to every
  // awake component on an active object, at the end of the current frame (at once between
  // frames). Delivered once.
  static void Quit();
  static bool isQuitting();
  // Destroys every object with its OnDisable and OnDestroy, as at the end of the app.
  static void Shutdown();

 private:
  static void DeliverQuit();
};

}  // namespace engine
