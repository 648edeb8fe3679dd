#pragma once
// The legacy home view, switched on when an endless run goes home. Kept to
// the bare view until the legacy views are built.
#include "core/BaseScene.h"

class HomeScene final : public BaseScene {};
