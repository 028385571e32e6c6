/*
 * Picks the colour a StateColor gives for a component's pressed and disabled flags.
 */
#include "pkg_themes/src/base/component_themes.h"

OptColor StateColor::resolve(bool isPressed, bool isDisabled) const {
    if (isDisabled && disabled) return disabled;
    if (isPressed && pressed) return pressed;
    return normal;
}
