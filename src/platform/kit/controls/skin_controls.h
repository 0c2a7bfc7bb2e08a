// The window kinds of skin controls: button, check, radio, static, edit,
// combo, list, progress, slider, scrollbar, spin and splitter, made from
// their skin attributes when a skinned window is built.
#pragma once

namespace kit {
// Registers the kinds with the skin reader; InitKitSkin calls it.
void RegisterSkinControlKinds();
}  // namespace kit
