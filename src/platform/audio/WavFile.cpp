/*
 * Converts clips to and from WAV bytes in memory, with one file transfer on each side. WriteWav
 * lays out a fixed header followed by the samples; ReadWav walks the chunks, skips unknown ones
 * and returns at the first data chunk. The small helpers fix the byte order as low byte first,
 * whatever the host uses.
 */
#include "platform/audio/WavFile.h"

#include "platform/Log.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Copies exactly four characters, without the terminator.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Does no bounds check: the caller must have made sure that the bytes exist.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8);
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) { return Get16(in, at) | (Get16(in, at + 2) << 16); }

bool TagAt(const std::vector<uint8_t>& in, size_t at, const char* tag) {
    return at + 4 <= in.size() && std::memcmp(in.data() + at, tag, 4) == 0;
}

} // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
    const std::vector<int16_t> pcm = clip.ToInt16();
    const uint32_t channels = static_cast<uint32_t>(clip.Channels());
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    // 44 is the header: 12 bytes for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's tag and size.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8. One second of mono has
    // 88200 data bytes, so 88236 is stored.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, AudioClip::kSampleRate);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo.
    Put32(out, AudioClip::kSampleRate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state too, so one check serves both steps.
    if (!file) {
        Log::Error("WriteWav: cannot write " + path);
        return false;
    }
    return true;
}

std::optional<AudioClip> ReadWav(const std::string& path, const std::string& name) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("ReadWav: cannot open " + path);
        return std::nullopt;
    }
    std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) {
        Log::Warning("ReadWav: " + path + ": " + why);
        return std::nullopt;
    };
    if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) return fail("not a RIFF WAVE file");
    uint32_t channels = 0, rate = 0, bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= in.size();) {
        uint32_t size = Get32(in, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap, while
        // body + size could where size_t is 32 bits.
        if (size > in.size() - body) return fail("chunk runs past the end of the file");
        if (TagAt(in, at, "fmt ")) {
            // The bit depth is read at offsets 14 and 15, so a shorter chunk would be read past
            // its end.
            if (size < 16) return fail("short format chunk");
            format = Get16(in, body);
            channels = Get16(in, body + 2);
            rate = Get32(in, body + 4);
            bits = Get16(in, body + 14);
        } else if (TagAt(in, at, "data")) {
            // Format values start at 0, so a data chunk that comes before the format chunk is
            // refused here too.
            if (format != 1 || bits != 16) return fail("only 16-bit PCM is read");
            if (channels != 1 && channels != 2) return fail("only mono or stereo is read");
            if (rate != static_cast<uint32_t>(AudioClip::kSampleRate)) return fail("only 44100 Hz is read");
            // An odd last byte is dropped.
            AudioClip::Pcm samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Get16(in, body + i * 2));
            return AudioClip::FromPcm(name, static_cast<int>(channels), std::move(samples));
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail("no data chunk");
}

} // namespace eng
