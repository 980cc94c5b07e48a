// The colour of each company look 0..7, shared by the art that marks a company: the world map's
// markers, the store's boxes and stands.
#pragma once

#include "Formats.h"

namespace mkdata {

inline constexpr Rgb kLookColours[8] = {
    {220, 50, 50},  {50, 100, 225}, {40, 170, 70},  {235, 200, 40},
    {145, 70, 195}, {245, 140, 40}, {40, 190, 205}, {150, 100, 60},
};

}  // namespace mkdata
