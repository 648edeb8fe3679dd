/*
 * Clears the shared canvas pointer on destruction, unless another canvas already holds it.
 */
#include "ui/NoBlurCanvus.h"

void NoBlurCanvus::OnDestroy() {
    if (instance == this) instance = nullptr;
}
