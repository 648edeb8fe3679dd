/*
 * Plays music and effects through a pool of AudioSource components that Init creates once on a
 * child object. Source 0 carries the music and the others share the effects, which is why the
 * effect loops start at index 1. Calls that name a clip search the pool for a source holding it.
 * Volumes and enabled flags are kept as members and applied when a sound starts or a setting
 * changes.
 */
#include "core/Audios.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

void Audios::Init() {
    // A second call must not add another set of sources, so a filled pool ends it here.
    if (!AudioSources.empty()) return;
    eng::GameObject* holder = gameObject()->world()->CreateObject("Audio Sources", gameObject());
    holder->transform.localPosition = {};
    for (int i = 0; i < m_maxAudioCount; ++i) AudioSources.emplace_back(holder->AddComponent<eng::AudioSource>());
    sourcePitch.fill(1);
    sourcePan.fill(0);
}

void Audios::PrepareMusic() {
    // The map music first (it plays at once), then what a try makes heard,
    // then the other loops.
    std::vector<std::string> names = {MapBGM, ButtonClick, Shoot, TouchFloor, Punch, Fail, Pass, Ding, Score};
    names.insert(names.end(), Ice.begin(), Ice.end());
    names.insert(names.end(), {LevelBGM, Revive, Liqueur, Tick, Snap, BubbleBreak, RocketReady, Rocket, Balloon, BossBGM});
    eng::AudioSystem::Clips().Prefetch(names);
}

// Gives null for an index past the pool, so playing or stopping before Init does nothing.
eng::AudioSource* Audios::Source(size_t i) const { return i < AudioSources.size() ? AudioSources[i].Get() : nullptr; }

eng::AudioSource* Audios::FirstHolding(const std::string& clip) const {
    // The search starts at 0, so the music source can match too. It compares clip names only, so a
    // source that has stopped still counts, and of several holding the same clip just the lowest
    // index is returned.
    for (size_t i = 0; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i); s && !clip.empty() && s->clip == clip) return s;
    return nullptr;
}

void Audios::PlayBgm(const std::string& clip, bool isLooping) {
    eng::AudioSource* s = Source(0);
    if (!s) return;
    s->SetClip(clip);
    s->SetLoop(isLooping);
    s->SetVolume(m_bgmVolume);
    s->SetPitch(1);
    sourcePitch[0] = 1;
    // The clip and its settings are stored even while music is disabled, so that EnabledBgm can
    // start this clip later.
    if (m_bgmEnabled && !clip.empty()) s->Play();
}

void Audios::StopBgm() {
    if (eng::AudioSource* s = Source(0)) s->Stop();
}

void Audios::PlaySfx(const std::string& clip, const Options& options) {
    float pitch = 1, volume = m_sfxVolume, pan = 0;
    bool loop = false;
    // Pairs that cannot be read (an odd count, a name that is not a text, a
    // value of the wrong kind) are skipped with a warning; the rest apply.
    if (options.size() % 2 != 0) eng::Log::Warning("[Audios] PlaySfx: odd number of option values; the last is ignored");
    // Options are read as name and value pairs. Three entries give one pass at i = 0, and the
    // third is dropped because i + 1 would be 3.
    for (size_t i = 0; i + 1 < options.size(); i += 2) {
        const std::string* name = std::get_if<std::string>(&options[i]);
        const Option& value = options[i + 1];
        const float* f = std::get_if<float>(&value);
        const bool* b = std::get_if<bool>(&value);
        if (name && *name == "pitch" && f) pitch = *f;
        else if (name && *name == "volume" && f) volume = *f;
        else if (name && *name == "loop" && b) loop = *b;
        else if (name && *name == "pan" && f) pan = *f;
        else eng::Log::Warning("[Audios] PlaySfx: option pair " + std::to_string(i / 2) + " not understood");
    }

    // Takes the first effect source that is not playing. If all are busy the choice stays at 1, so
    // the sound on source 1 is cut off for the new one.
    size_t chosen = 1;
    for (size_t i = 1; i < AudioSources.size(); ++i) {
        eng::AudioSource* s = Source(i);
        if (s && !s->isPlaying()) {
            chosen = i;
            break;
        }
    }
    eng::AudioSource* s = Source(chosen);
    // A pool with no effect source leaves index 1 out of range, and the sound is dropped.
    if (!s) return;
    s->Stop();
    s->SetClip(clip);
    s->SetVolume(volume);
    s->SetLoop(loop);
    s->SetPitch(pitch);
    s->SetPan(pan);
    sourcePitch[chosen] = pitch;
    sourcePan[chosen] = pan;
    // With effects disabled the source still takes the clip and settings but stays silent.
    if (m_sfxEnabled && !clip.empty()) s->Play();
}

void Audios::SetBGMVolume(float volume) {
    m_bgmVolume = volume;
    if (eng::AudioSource* s = Source(0)) s->SetVolume(volume);
}

void Audios::SetSFXVolume(float volume) {
    m_sfxVolume = volume;
    // Replaces the volume on every effect source, including one that PlaySfx started with its own
    // "volume" option.
    for (size_t i = 1; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i)) s->SetVolume(volume);
}

void Audios::PauseBgm() {
    if (eng::AudioSource* s = Source(0)) s->Pause();
}
void Audios::ResumeBgm() {
    if (eng::AudioSource* s = Source(0)) s->UnPause();
}

void Audios::PauseSfx(const std::string& clip) {
    if (!m_sfxEnabled) return;
    if (eng::AudioSource* s = FirstHolding(clip)) s->Pause();
}
void Audios::ResumeSfx(const std::string& clip) {
    if (eng::AudioSource* s = FirstHolding(clip)) s->UnPause();
}
void Audios::StopSFX(const std::string& clip) {
    if (eng::AudioSource* s = FirstHolding(clip)) s->Stop();
}

void Audios::StopAllSfx() {
    for (size_t i = 1; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i)) s->Stop();
}

void Audios::PauseAll() {
    for (size_t i = 0; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i)) s->Pause();
}
void Audios::ResumeAll(const std::string&) {
    for (size_t i = 0; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i)) s->UnPause();
}
void Audios::StopAll() {
    for (size_t i = 0; i < AudioSources.size(); ++i)
        if (eng::AudioSource* s = Source(i)) s->Stop();
}

void Audios::SoftStopBGM(const std::string& clip) {
    eng::AudioSource* s = FirstHolding(clip);
    if (!s || m_bgmVolume <= 0) return;
    // The fade outlives this call, so both callbacks hold a handle and check it each time instead
    // of keeping the raw pointer.
    eng::Handle<eng::AudioSource> fading(s);
    eng::Tween::Value(
        gameObject(), 1, 0,
        [fading](float v) {
            if (eng::AudioSource* a = fading.Get()) a->SetVolume(v);
        },
        {.duration = 1,
         .ease = eng::Ease::OutSine,
         .onComplete =
             [fading] {
                 if (eng::AudioSource* a = fading.Get()) a->Stop();
             }});
}

void Audios::EnabledBgm(bool isEnabled) {
    if (AudioSources.empty()) return;
    m_bgmEnabled = isEnabled;
    if (eng::AudioSource* s = Source(0)) {
        if (isEnabled) {
            if (!s->clip.empty()) s->Play();
        } else {
            // Stopping leaves the clip on source 0, which is how enabling knows what to play
            // again.
            s->Stop();
        }
    }
}

void Audios::EnabledSfx(bool isEnabled) {
    m_sfxEnabled = isEnabled;
    // Enabling starts nothing by itself; effects are heard again from the next PlaySfx.
    if (!isEnabled) StopAllSfx();
}

void Audios::EnabledAll(bool isEnabled) {
    EnabledSfx(isEnabled);
    EnabledBgm(isEnabled);
}
