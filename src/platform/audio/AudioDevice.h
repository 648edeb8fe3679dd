#pragma once
// The sound back end: a set of mixing channels, each playing at most one clip.
// This base keeps the bookkeeping that every back end shares (which clip, what
// volume, paused or not, who holds the channel) and hands the sound itself to
// the back end: SDL_mixer on a desktop, or the null device, which is silent
// but plays by the clock that Update advances, so headless runs and tests see
// the same playing and finishing as a player hears.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

struct AudioDeviceDef {
    bool headless = false;   ///< true: the null back end, no device is opened
    int channels = 16;       ///< mixing channels made at open (more are added on demand)
    int bufferFrames = 1024; ///< device buffer, sample frames (latency vs. underruns)
};

struct AudioPlayDef {
    float volume = 1;        ///< gain 0..1
    float pan = 0;           ///< -1 left .. 1 right
    float pitch = 1;         ///< speed and pitch factor, 0.05..20 (2 = an octave up, half as long)
    bool loop = false;       ///< starts again at the end until stopped
};

struct AudioChannelState {
    std::shared_ptr<const AudioClip> clip;  ///< clip last started (kept after it ends)
    AudioPlayDef play;                      ///< how it was started, with later volume/pan changes
    bool playing = false;                   ///< sounding now: started, not paused, stopped or finished
    bool paused = false;                    ///< paused part way; Resume goes on from there
};

class AudioDevice {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The SDL_mixer device, or the null device when `def.headless` is set or
    /// the device cannot open (one warning line says why).
    static std::shared_ptr<AudioDevice> Open(const AudioDeviceDef& def = {});

    /// "sdl" or "null".
    virtual std::string_view BackendName() const = 0;

    int ChannelCount() const { return static_cast<int>(m_channels.size()); }
    /// A channel no one else holds, lowest first; adds one when all are held.
    int AcquireChannel();
    /// Stops the channel and gives it back.
    void ReleaseChannel(int channel);

    /// Starts `clip` from its beginning, cutting off whatever the channel
    /// played. A null or empty clip just stops the channel.
    void Play(int channel, ClipPtr clip, const AudioPlayDef& def);
    void Stop(int channel);
    /// Pause holds a playing clip where it is; Resume goes on from there.
    /// Both do nothing to a channel that is not in that state.
    void Pause(int channel);
    void Resume(int channel);
    /// Take effect at once, on a playing clip too. Volume 0..1, pan -1..1.
    void SetVolume(int channel, float volume);
    void SetPan(int channel, float pan);

    bool IsPlaying(int channel) const;
    bool IsPaused(int channel) const;
    /// Everything known about a channel (a default state for a bad index).
    AudioChannelState State(int channel) const;

    /// Advances the device by `seconds` of game time: the null device plays by
    /// this clock; SDL plays by its own. Call once per frame.
    void Update(double seconds);

protected:
    explicit AudioDevice(int channels);
    const AudioChannelState& Channel(int channel) const { return m_channels[static_cast<size_t>(channel)]; }

private:
    bool Valid(int channel) const { return channel >= 0 && channel < ChannelCount(); }
    bool Sounding(int channel) const;

    // Back-end hooks; channel indices are valid when they are called.
    virtual void OnChannelCount(int count) = 0;
    virtual void OnPlay(int channel) = 0;
    virtual void OnStop(int channel) = 0;
    virtual void OnPause(int channel) = 0;
    virtual void OnResume(int channel) = 0;
    virtual void OnVolume(int channel) = 0;
    virtual void OnPan(int channel) = 0;
    /// True while the back end still has the started clip to play (paused counts).
    virtual bool OnStillSounding(int channel) const = 0;
    virtual void OnUpdate(double seconds) = 0;

    std::vector<AudioChannelState> m_channels;
    std::vector<bool> m_held;
};

} // namespace eng
