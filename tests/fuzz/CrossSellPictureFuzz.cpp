// A downloaded cross-promotion picture: the check that decides whether it
// is kept (PNG only, within the caps). What it keeps must be a whole picture.
#include "FuzzQuiet.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    std::shared_ptr<const eng::PixelImage> picture = TzCrossSellCache::CheckPicture(std::span(data, size), error);
    if (picture) {
        if (picture->Width() > TzCrossSellCache::MaxPictureSide || picture->Height() > TzCrossSellCache::MaxPictureSide ||
            picture->Bytes().size() != static_cast<size_t>(picture->Width()) * picture->Height() * 4)
            std::abort();
        (void)picture->At(picture->Width() - 1, picture->Height() - 1);
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
