#pragma once
// SDL_mixer back end. The device is opened at exactly 44100 Hz, signed 16-bit
// stereo (SDL converts for the hardware), so a clip becomes a mixer chunk by a
// plain copy. Music is a looped chunk on a channel like any effect: the game's
// music source simply holds its own channel, which keeps pause, volume and
// state the same for every source. Chunks are made once per clip and pitch
// and freed when nothing holds their clip any more; a stereo clip at pitch 1
// is played from its own samples, without a copy. A clip whose samples are
// still being made starts when they arrive (checked each Update), and counts
// as playing meanwhile.
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace eng {

class SdlAudioDevice final : public AudioDevice {
public:
    /// The open device, or null with `error` set. Only one can be open at a time.
    static std::shared_ptr<SdlAudioDevice> TryOpen(const AudioDeviceDef& def, std::string& error);
    ~SdlAudioDevice() override;

    std::string_view BackendName() const override { return "sdl"; }
    /// Mixer chunks currently kept (tests).
    size_t ChunkCount() const { return m_chunks.size(); }

private:
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    using Key = std::pair<const AudioClip*, float>;

    explicit SdlAudioDevice(int channels);

    void OnChannelCount(int count) override;
    void OnPlay(int channel) override;
    void OnStop(int channel) override;
    void OnPause(int channel) override;
    void OnResume(int channel) override;
    void OnVolume(int channel) override;
    void OnPan(int channel) override;
    bool OnStillSounding(int channel) const override;
    void OnUpdate(double) override;
    void Start(int channel);

    Mix_Chunk* ChunkFor(const ClipPtr& clip, float pitch);
    void DropUnused();

    std::map<Key, Chunk> m_chunks;
    std::vector<bool> m_waiting;  ///< per channel: started, its clip's samples not there yet
    static bool s_open;
};

} // namespace eng
