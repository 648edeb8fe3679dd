/*
 * Runs the start logo as an event-driven sequence. After a one-second wait the animator's
 * "animation" integer becomes 1, and OnAnimationEvent then maps each event name to its handler.
 * LoadScene has to come before ActivateScene, because the two share the load held in async.
 * SetDisable ends the sequence by destroying the logo.
 */
#include "core/TzSplashAnimationEvents.h"

#include "platform/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/World.h"

void TzSplashAnimationEvents::Init() {
    eng::Device::SetTargetFrameRate(60);
    // Keeps the logo alive across the scene change; without TzSplash this object is kept instead.
    eng::SceneManager::DontDestroyOnLoad(TzSplash.Get() ? TzSplash.Get() : gameObject());
    StartRoutine(StartAnimation());
}

eng::Routine TzSplashAnimationEvents::StartAnimation() {
    co_await eng::WaitSeconds(1.0f);
    if (auto* a = animator.Get()) a->SetInteger("animation", 1);
}

void TzSplashAnimationEvents::Play(const std::string& clip) {
    auto* src = audioSource.Get();
    if (!src) return;
    src->SetClip(clip);
    src->Play();
}

void TzSplashAnimationEvents::PlayClickSFX() { Play(SFX_click); }
void TzSplashAnimationEvents::PlayExplosionSFX() { Play(SFX_explosion); }
void TzSplashAnimationEvents::StopClickSFX() {
    if (auto* src = audioSource.Get()) src->Stop();
}
void TzSplashAnimationEvents::StopExplosionSFX() {
    if (auto* src = audioSource.Get()) src->Stop();
}

void TzSplashAnimationEvents::LoadScene(int level) { StartRoutine(LoadRoutine(level)); }

eng::Routine TzSplashAnimationEvents::LoadRoutine(int level) {
    async = eng::SceneManager::LoadSceneAsync(level);
    // Set right after the load starts, so the new scene cannot appear before ActivateScene allows
    // it.
    async->allowSceneActivation = false;
    co_await eng::WaitUntil([this] { return async->isDone; });
}

void TzSplashAnimationEvents::ActivateScene() {
    if (!async) {
        eng::Log::Error("[TzSplashAnimationEvents] ActivateScene before LoadScene: nothing to activate");
        return;
    }
    // Freezes the timeline during the switch, so no later event such as SetDisable fires early;
    // WaitingLoading restores the speed once the load is done.
    if (auto* a = animator.Get()) a->speed = 0;
    async->allowSceneActivation = true;
    StartRoutine("WaitingLoading", WaitingLoading());
}

eng::Routine TzSplashAnimationEvents::WaitingLoading() {
    for (;;) {
        if (async && async->isDone) {
            if (auto* a = animator.Get()) a->speed = 1;
            co_return;
        }
        co_await eng::EndOfFrame();
    }
}

void TzSplashAnimationEvents::SetDisable() {
    eng::GameObject* logo = TzSplash.Get();
    if (!logo) return;
    // Hides the logo at once, whenever the destruction itself takes effect.
    logo->SetActive(false);
    logo->world()->Destroy(logo);
}

void TzSplashAnimationEvents::OnAnimationEvent(const eng::AnimationEvent& e) {
    if (e.call == "PlayClickSFX") PlayClickSFX();
    else if (e.call == "StopClickSFX") StopClickSFX();
    else if (e.call == "PlayExplosionSFX") PlayExplosionSFX();
    else if (e.call == "StopExplosionSFX") StopExplosionSFX();
    else if (e.call == "LoadScene") LoadScene(e.intParameter);
    else if (e.call == "ActivateScene") ActivateScene();
    else if (e.call == "SetDisable") SetDisable();
    else eng::Log::Warning("[TzSplashAnimationEvents] unknown animation event \"" + e.call + "\"");
}
