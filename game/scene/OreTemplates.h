// The templates of the ore flow and the money: "MinePiece" (a pooled ore piece, built
// switched off), "Money" (a money bundle) and "MoneyText" (a floating gold amount: a Text
// at its root, drawn in the world by a label that follows the Text's words and colour).
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace OreTemplates {

inline constexpr const char* kMinePiece = "MinePiece";
inline constexpr const char* kMoney = "Money";
inline constexpr const char* kMoneyText = "MoneyText";

inline constexpr float kPieceRadius = 0.15f;

void RegisterOreTemplates(engine::World& world);

}  // namespace OreTemplates
