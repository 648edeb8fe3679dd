#pragma once
// The silent back end: no device, no samples mixed. A started clip counts as
// playing until its length (divided by its pitch) has passed on the clock
// that Update advances; looped clips play until stopped.
#include "platform/audio/AudioDevice.h"

namespace eng {

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int channels = 16);

    std::string_view BackendName() const override { return "null"; }
    /// Seconds the channel's clip has played (into the current pass when looped).
    double PlayedSeconds(int channel) const;

private:
    void OnChannelCount(int count) override;
    void OnPlay(int channel) override;
    void OnStop(int channel) override;
    void OnPause(int) override {}
    void OnResume(int) override {}
    void OnVolume(int) override {}
    void OnPan(int) override {}
    bool OnStillSounding(int channel) const override;
    void OnUpdate(double seconds) override;

    double LengthOf(int channel) const;

    std::vector<double> m_played;
};

} // namespace eng
