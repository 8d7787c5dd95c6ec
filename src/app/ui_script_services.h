#pragma once

namespace sky {

struct ScriptServices;

// The script's UI helpers over the engine's UI: finding a shown element by name, the pointer-over-UI
// test of `drop`, and typing into the focused input field.
class UiScriptServices {
 public:
  static void Add(ScriptServices& services);
};

}  // namespace sky
