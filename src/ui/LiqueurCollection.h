#pragma once
// The cocktail collection: a board of nine slots that slides down over the
// screen. A won cocktail shows its picture; one won since the last opening is
// revealed with a pop and marked seen; the two red badges count the unseen.
// Closing goes back to the screen the board was opened from.
#include "core/GameScene.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class LiqueurCollection final : public eng::Behaviour {
public:
    static inline LiqueurCollection* instance = nullptr;

    /// The board: this component's own object (world y 1.5 open, 25 away).
    eng::Handle<eng::GameObject> CollectionBoard;
    /// The nine slot buttons.
    std::vector<eng::Handle<eng::GameObject>> LiqueurButton;
    std::vector<eng::Handle<eng::GameObject>> LiqueurImage;
    std::vector<eng::Handle<eng::GameObject>> BlankLiqueurImage;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void showLiqueurCollection();
    void closeLiqueurCollection();
    void showLiqueurCheck();
    eng::Routine openLiqueur(int target);
    void collectionButtonRedDotCheck();

    /// The board is open or opening.
    bool IsOpen() const { return m_open; }

private:
    eng::GameObject* Board() const;
    GameScene::StayInScene m_openedFrom = GameScene::StayInScene::Map;
    bool m_openedInMap = true;
    bool m_open = false;
};
