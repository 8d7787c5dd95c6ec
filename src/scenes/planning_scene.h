#pragma once

namespace sky {

class World;

// "PlanningScene", built in code: the persistent objects, the city on its island in the sea seen
// through an orthographic camera that the player drags, the grid of cells and the buildings on it,
// the coin, credit and stage managers, the building type buttons and the planning windows, the sound
// button, the banner and the debug console, with the links and values the scene sets. Objects carry
// the names of the scene contract.
//
// Creation order matters here: the camera wakes before the grid (the grid frames the main camera
// when it is enabled), the grid before the camera's drag controller (which takes the drag range
// from the grid's size when it is created), and the parameters window before its plus and minus
// buttons (which look the window up when they are created).
//
// Layout for a 1080 x 1920 portrait canvas: the balance and the population top left, the stage and
// sound buttons top right, the building type buttons in one row along the bottom above the banner,
// and every window as a card over a dimmed city that takes the taps while it is open.
class PlanningScene {
 public:
  static constexpr int kTypeButtons = 9;

  static void Build(World& world);

 private:
  struct Parts;
  static void BuildWorld(World& world, Parts& p);
  static void BuildGrid(World& world, Parts& p);
  static void BuildHud(World& world, Parts& p);
  static void BuildTypeBar(World& world, Parts& p);
  static void BuildParametersWindow(World& world, Parts& p);
  static void BuildInfoWindow(World& world, Parts& p);
  static void BuildStageWindow(World& world, Parts& p);
  static void BuildCreditWindow(World& world, Parts& p);
  static void BuildWelcomeWindow(World& world, Parts& p);
  static void BuildInterruptedWindow(World& world, Parts& p);
  static void BuildKeepReminder(World& world, Parts& p);
  static void BuildSavingNotice(World& world, Parts& p);
  static void BuildMoments(World& world, Parts& p);
  static void BuildRecordsWindow(World& world, Parts& p);
  static void BuildDebugConsole(World& world, Parts& p);
  static void Link(World& world, Parts& p);
  static void LinkCamera(World& world, Parts& p);
};

}  // namespace sky
