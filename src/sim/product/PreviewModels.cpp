#include "sim/product/PreviewModels.h"

namespace {

// Each line loads its own set of meshes and texture images, so an id whose meshes or textures are
// missing on a line draws nothing there.
constexpr i32 kPhoneIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                             30, 31, 32, 46, 47, 48, 50, 53, 55, 60, 70, 71, 72, 73};
constexpr i32 kConsoleIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32,
                               33, 34, 46, 47, 48, 50, 51, 52, 53, 55, 60, 70, 71, 73};
constexpr i32 kSetTopIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32, 33, 34,
                              35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                              50, 51, 52, 53, 54, 55, 56, 60, 70, 71, 72, 73};

template <int N>
bool Contains(const i32 (&ids)[N], i32 id) {
    for (i32 v : ids)
        if (v == id) return true;
    return false;
}

}  // namespace

bool IsPreviewModelIdKnown(i32 productLine, i32 previewModelId) {
    switch (productLine) {
    case 0: return Contains(kPhoneIds, previewModelId);
    case 1: return Contains(kConsoleIds, previewModelId);
    case 2: return Contains(kSetTopIds, previewModelId);
    default: return false;
    }
}
