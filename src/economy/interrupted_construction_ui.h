#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;
struct PaidConstruction;

// The window of the island at a start after a paid construction was stopped before its building was
// confirmed (the system ended the app, a crash, a save that never reached the disk): it says what
// happened and lets the player build it again from nothing at no new price, or take back exactly the
// coins it took, every coin earned since kept. It stays until the player chooses; the back key takes
// the coins back. Only the planning scene a game starts in shows it.
class InterruptedConstructionUI : public ComponentOf<InterruptedConstructionUI> {
 public:
  InterruptedConstructionUI() = default;

  Ref<Entity> panel;  // open exactly while active
  Ref<UIText> messageText;
  Ref<UIButton> rebuildButton;
  Ref<UIButton> refundButton;
  // The characters a line of the message holds.
  size_t lineWidth = 30;

  void OnSetUp() override;

  // Straight into a fresh construction of the same type, cell and block count; nothing is paid.
  void Rebuild();
  // The coins the construction took go back into the balance.
  void Refund();
  bool isOpen() const;

  // What the window says of `construction`, and whether it can be built again where it was.
  static std::string Message(const PaidConstruction& construction, bool canRebuild);
  static std::string RefundLabel(int32_t coins);

 private:
  // The site is still free and the stage still allows the type there.
  bool CanRebuild(const PaidConstruction& construction) const;
  void Close();

  // The bindings belong to the original.
  NotCopied<bool> bound_;
};

}  // namespace sky
