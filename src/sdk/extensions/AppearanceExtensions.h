#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextLabel.h"

namespace TovarnSDKSlim::ExtensionMethods {

// The main colour keeps red, green and blue and takes the alpha.
void SetAlpha(lapline::Material& i_Material, float i_A);
// The same for a label's colour; an absent label is ignored.
void SetAlpha(lapline::TextLabel* i_Text, float i_Alpha);

// "<color=#RRGGBB>text</color>"; each channel x 255, ties to even, kept within 0..255.
std::string SetColor(std::string_view i_String, lapline::Color i_Color);

// A sprite over the whole texture, pivot in the middle, 100 pixels per unit.
lapline::Sprite ConvertToSprite(const std::shared_ptr<const lapline::Texture>& i_Texture);

// World box around the drawn parts of the target's active subtree; a box of zero size at the
// target's position when nothing is drawn there.
lapline::Bounds ComputeTotalBounds(const lapline::Transform& i_Target);

}  // namespace TovarnSDKSlim::ExtensionMethods
