/*
 * Builds the numbered object names by joining a fixed prefix to a decimal index, so that the code
 * creating an object and the code looking it up get the same string.
 */
#include "scene_names/scene_names.h"

namespace sky {
namespace {

std::string Numbered(const char* start, int index) {
  return start + std::to_string(index);
}

}  // namespace

std::string SceneNames::BuildingButton(int type) {
  return Numbered("BuildingButton_", type);
}
std::string SceneNames::TypeSlot(int type) {
  return Numbered("TypeSlot_", type);
}
std::string SceneNames::TypeSlotLabel(int type) {
  return Numbered("TypeSlotLabel_", type);
}
std::string SceneNames::TypeSlotLock(int type) {
  return Numbered("TypeSlotLock_", type);
}
std::string SceneNames::TypeSlotStage(int type) {
  return Numbered("TypeSlotStage_", type);
}
std::string SceneNames::TypeSlotMark(int type) {
  return Numbered("TypeSlotMark_", type);
}
// Cell(3, 12) gives "Cell_3_12"; the second underscore keeps it apart from Cell(31, 2),
// "Cell_31_2".
std::string SceneNames::Cell(int x, int y) {
  return Numbered("Cell_", x) + "_" + std::to_string(y);
}
std::string SceneNames::Life(int index) {
  return Numbered("Life_", index);
}
std::string SceneNames::LifeSign(int index) {
  return Numbered("LifeSign_", index);
}

}  // namespace sky
