#include "ui/MapGroup.h"

#include "platform/Log.h"

eng::Routine MapGroup::OpenButton() {
    eng::Log::Info("[MapGroup] OpenButton (map screen not built yet)");
    co_return;
}
eng::Routine MapGroup::CloseButton() {
    eng::Log::Info("[MapGroup] CloseButton (map screen not built yet)");
    co_return;
}
