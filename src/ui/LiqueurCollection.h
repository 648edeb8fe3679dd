#pragma once
// The cocktail collection board, kept to the calls of the shell and the
// level flow until the collection is built: each only logs.
#include "platform/scene/Component.h"

class LiqueurCollection final : public eng::Behaviour {
public:
    static inline LiqueurCollection* instance = nullptr;

    void Start() override;
    void OnDestroy() override;

    void closeLiqueurCollection();
    void collectionButtonRedDotCheck();
};
