#pragma once
// The maker's logo at start: waits a second, plays the logo timeline, and
// answers its events (two sound cues, the background load of the game scene
// with activation held back, the activation, and the logo's removal). The
// logo object outlives the splash scene and removes itself at the end.
#include "platform/anim/Animator.h"
#include "platform/anim/Routine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"

class TzSplashAnimationEvents final : public eng::Behaviour, public eng::AnimationEventReceiver {
public:
    eng::Handle<eng::GameObject> TzSplash;
    std::string SFX_click = "SFX_click";
    std::string SFX_explosion = "SFX_explosion";
    eng::Handle<eng::AudioSource> audioSource;
    eng::Handle<eng::Animator> animator;
    eng::AsyncSceneLoadPtr async;

    void Start() override { Init(); }
    void Init();

    void PlayClickSFX();
    void StopClickSFX();
    void PlayExplosionSFX();
    void StopExplosionSFX();
    void LoadScene(int level);
    void ActivateScene();
    void SetDisable();

    void OnAnimationEvent(const eng::AnimationEvent& e) override;

private:
    eng::Routine StartAnimation();
    eng::Routine LoadRoutine(int level);
    eng::Routine WaitingLoading();
    void Play(const std::string& clip);
};
