#include "ui/NoBlurCanvus.h"

#include "ui/Dimmer.h"

void NoBlurCanvus::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The scene's boards go with it; the next canvas may sit at the same address.
    Dimmer::Reset();
}
