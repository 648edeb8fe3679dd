/*
 * Plays clips through SDL_mixer, calling it by the function table in s_mix. TryOpen sets up the
 * library, the SDL audio subsystem and the device in that order, and the destructor takes the last
 * two down in reverse. OnPlay either starts a clip at once or marks its channel in m_waiting, and
 * OnUpdate starts marked ones when their samples are ready. Start gets its chunk from ChunkFor,
 * which keeps chunks in m_chunks by clip address and pitch.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include "platform/Log.h"
#include "platform/audio/Synth.h"
#include "platform/audio/sdl/MixerLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The mixer the open device plays through; set before the device is made.
const MixerLibrary* s_mix = nullptr;

} // namespace

// True from a successful open until the destructor has finished, because the mixer's state is
// shared by the whole process.
bool SdlAudioDevice::s_open = false;

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen(const AudioDeviceDef& def, std::string& error) {
    if (s_open) {
        error = "a sound device is already open";
        return nullptr;
    }
    s_mix = MixerLibrary::Get();
    if (!s_mix) {
        error = "SDL_mixer could not be loaded";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts to the hardware's format, so our
    // chunks are always 44100 Hz S16 stereo.
    if (s_mix->OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, std::max(64, def.bufferFrames), nullptr, 0) != 0) {
        error = SDL_GetError();
        // Balances the init above, as no device object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    s_open = true;
    // The constructor is private, so make_shared cannot reach it. It already calls through s_mix,
    // which must be set by now.
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice(def.channels));
    Log::Info("Audio", std::string("Audio: opened ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return device;
}

SdlAudioDevice::SdlAudioDevice(int channels) : AudioDevice(channels) {
    s_mix->AllocateChannels(std::max(1, channels));
}

SdlAudioDevice::~SdlAudioDevice() {
    // Channel -1 means all of them. Playback has to end before the chunks and the sample buffers
    // they point to go away.
    s_mix->HaltChannel(-1);
    for (auto& [key, c] : m_chunks) s_mix->FreeChunk(c.chunk);
    m_chunks.clear();
    s_mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
}

void SdlAudioDevice::OnChannelCount(int count) { s_mix->AllocateChannels(count); }

void SdlAudioDevice::DropUnused() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        // The weak pointer tells when the clip is gone without keeping it alive.
        if (it->second.clip.expired()) {
            s_mix->FreeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const ClipPtr& clip, float pitch) {
    // Must come before the lookup: keys hold bare addresses, and a new clip may get the address of
    // a dead one and would then find its old chunk.
    DropUnused();
    Key key{clip.get(), pitch};
    if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second.chunk;

    Chunk c;
    c.clip = clip;
    const int channels = clip->Channels();
    const AudioClip::Pcm& samples = clip->Samples();
    const int16_t* pcm = samples.data();
    size_t count = samples.size();
    // Only stereo at pitch 1 matches the device as it is; anything else is converted into a buffer
    // owned by the map entry.
    if (channels != 2 || pitch != 1.0f) {
        Synth::Buffer source(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) source[i] = static_cast<float>(samples[i]) / 32767.0f;
        // Pitch is done by resampling, so pitch 2 halves the number of frames.
        if (pitch != 1.0f) source = Synth::Resample(source, channels, pitch);
        const size_t frames = source.size() / static_cast<size_t>(channels);
        c.pcm.resize(frames * 2);
        for (size_t f = 0; f < frames; ++f)
            for (size_t side = 0; side < 2; ++side)
                c.pcm[f * 2 + side] = AudioClip::ToSample(source[f * static_cast<size_t>(channels) + (channels == 2 ? side : 0)]);
        // The chunk will point into this vector, so it must not be resized afterwards.
        pcm = c.pcm.data();
        count = c.pcm.size();
    }
    // The chunk reads the clip's own samples when they fit as they are: the
    // channel holding the clip keeps them alive while it plays.
    c.chunk = s_mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm)), static_cast<Uint32>(count * 2));
    // Nothing is stored on failure, so the next play of this clip tries again.
    if (!c.chunk) {
        Log::Warning("Audio: cannot make a mixer chunk for " + clip->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* made = c.chunk;
    // Moving the entry hands over the vector's storage without relocating it, so the chunk's
    // sample pointer stays valid.
    m_chunks.emplace(key, std::move(c));
    return made;
}

void SdlAudioDevice::OnPlay(int channel) {
    // The marks are sized here, on play, so the other methods check the index before they read
    // one.
    if (m_waiting.size() < static_cast<size_t>(ChannelCount())) m_waiting.resize(static_cast<size_t>(ChannelCount()));
    m_waiting[static_cast<size_t>(channel)] = false;
    if (!Channel(channel).clip->Ready()) {
        m_waiting[static_cast<size_t>(channel)] = true;
        return;
    }
    Start(channel);
}

void SdlAudioDevice::Start(int channel) {
    const AudioChannelState& s = Channel(channel);
    if (s.clip->Frames() == 0) return;
    Mix_Chunk* chunk = ChunkFor(s.clip, s.play.pitch);
    if (!chunk) return;
    // Volume and balance are set before playback so that the first samples already have them.
    OnVolume(channel);
    OnPan(channel);
    // Loop count -1 repeats without end and 0 plays once; the final -1 sets no time limit.
    if (s_mix->PlayChannelTimed(channel, chunk, s.play.loop ? -1 : 0, -1) < 0) {
        Log::Warning("Audio: cannot play " + s.clip->Name() + ": " + SDL_GetError());
        return;
    }
    // A clip may have been paused while it waited for its samples. The pause has to follow the
    // start, since the mixer ignores it on an idle channel.
    if (s.paused) s_mix->Pause(channel);
    else s_mix->Resume(channel);
}

void SdlAudioDevice::OnUpdate(double) {
    for (size_t c = 0; c < m_waiting.size(); ++c) {
        const int channel = static_cast<int>(c);
        // The marks can outnumber the channels after the count was lowered.
        if (!m_waiting[c] || c >= static_cast<size_t>(ChannelCount())) continue;
        const AudioChannelState& s = Channel(channel);
        // Stopped while waiting: drop the mark so that late samples do not start it.
        if (!s.playing || !s.clip) {
            m_waiting[c] = false;
        } else if (s.clip->Ready()) {
            m_waiting[c] = false;
            Start(channel);
        }
    }
}

void SdlAudioDevice::OnStop(int channel) {
    // Clearing the mark keeps OnUpdate from starting the clip later.
    if (static_cast<size_t>(channel) < m_waiting.size()) m_waiting[static_cast<size_t>(channel)] = false;
    s_mix->HaltChannel(channel);
}

void SdlAudioDevice::OnPause(int channel) { s_mix->Pause(channel); }

void SdlAudioDevice::OnResume(int channel) { s_mix->Resume(channel); }

void SdlAudioDevice::OnVolume(int channel) {
    // The mixer counts volume in whole steps up to 128, so 0.5 becomes 64.
    s_mix->Volume(channel, static_cast<int>(std::lround(Channel(channel).play.volume * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::OnPan(int channel) {
    // Balance rather than equal power: centre leaves both sides at full.
    float pan = Channel(channel).play.pan;
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, pan 1 gives left 0.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    s_mix->SetPanning(channel, left, right);
}

bool SdlAudioDevice::OnStillSounding(int channel) const {
    // The mixer reports a waiting channel as idle, so the mark has to be asked as well.
    const bool waiting = static_cast<size_t>(channel) < m_waiting.size() && m_waiting[static_cast<size_t>(channel)];
    return waiting || s_mix->Playing(channel) != 0;
}

} // namespace eng
