#pragma once
// The top cup's win animation. An ordinary level shows the well-done text and
// goes on; a boss level pours its map's cocktail (the nine pours are one
// family: the same opening, a table of garnish steps, the same finale and one
// of three endings) and marks it won. Runs once per level copy.
#include "platform/Math.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class TopAni final : public eng::Behaviour {
public:
    /// 0..8 on a boss level's top cup (Martini .. MaiTai).
    int CocktailType = 0;
    /// The top cup's glass.
    eng::Handle<eng::GameObject> CupImage;
    /// The cocktail's name, at scale 0 until the finale.
    eng::Handle<eng::GameObject> LiqueurText;
    /// Particles played at the finale.
    eng::Handle<eng::GameObject> FireWork;
    /// The liquid layers (fill images, filling upwards).
    std::vector<eng::Handle<eng::GameObject>> Liqueur;
    /// Garnishes and parts of the cocktail, shown by StartAni.
    std::vector<eng::Handle<eng::GameObject>> Item;

    void StartAni();
    /// Makes the level ball's landing in a top cup start the TopAni of that
    /// floor; a top floor without one gets one made from its FloorData.
    static void HookLevelBall();
    bool Started() const { return m_started; }

    eng::Routine NormalAni();
    eng::Routine Martini();
    eng::Routine TequilaSunrise();
    eng::Routine B52Stratofortress();
    eng::Routine PinkLady();
    eng::Routine DeepseaBomb();
    eng::Routine BloodyMary();
    eng::Routine BlueHawaii();
    eng::Routine KingValle();
    eng::Routine MaiTai();
    eng::Routine SelfRotate(eng::GameObject* target);

    /// One motion of a pour's choreography, and the wait after it (0: the
    /// next step starts in the same frame).
    enum class Op { Pour, Scale, ScaleY, Rise, LocalX, LocalY, LocalPos, WorldYBy, RotateZ, Fade, Adopt, Flip, Finale, Frame };
    enum class Who { Item, Liqueur, Cup };
    struct Step {
        Op op = Op::Frame;
        Who who = Who::Item;
        /// the Item or Liqueur index; for Adopt the new parent's Item index is `to.x`
        int index = 0;
        /// the end value (x only for one-value motions); Pour: from = to.y, to = to.x
        eng::Vec3 to{};
        /// seconds
        float time = 0;
        eng::Ease ease = eng::Ease::OutElastic;
        /// seconds waited after the step
        float wait = 0;
        /// Pour only: bit k set = Liqueur[k] fills
        int layers = 0b11;
    };
    enum class Ending { Panel1, Panel3, NextLevel, RateUsUnlessNew };
    struct Cocktail {
        const char* name;
        std::vector<Step> steps;
        /// seconds after the finale before the ending
        float finalWait;
        Ending ending;
    };
    /// The nine choreographies, index = CocktailType.
    static const std::vector<Cocktail>& Cocktails();

private:
    eng::Routine Pour(int type);
    eng::GameObject* Target(Who who, int index) const;
    void Run(const Step& s);
    void Finale();
    void End(Ending e);
    bool m_started = false;
};
