/*
 * Writes short clips to disk with WriteWav, reads them back with ReadWav, and checks both the
 * bytes in the file and the samples that return. The fixture makes a temporary directory for the
 * running test, and Path turns a bare file name into a place inside it. Bytes and U32 look at a
 * file without going through the reader, so the header can be checked, or damaged on purpose,
 * independently of ReadWav. Failures are judged by an empty or false result plus a logged line, so
 * a LogCapture has to exist before the call it watches.
 */
#include "platform/audio/WavFile.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {
using namespace std::string_literals;

namespace {

class WavFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the directories of different tests apart, and current_test_info is
        // null outside a running test, so the path is built here.
        m_dir = std::filesystem::temp_directory_path() /
                ("tamblo_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // Stream-buffer iterators pass whitespace and zero bytes through unchanged. A file that cannot
    // be opened gives an empty vector, which the size check in the caller catches.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian: bytes 90 01 00 00 give 0x190 = 400. The top byte is made unsigned before the
    // shift, because 0x80 or more shifted by 24 does not fit an int. The caller must make sure
    // that at + 3 is inside the vector.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

} // namespace

TEST_F(WavFileTest, WritesACanonicalHeader) {
    // 200 interleaved samples are 100 stereo frames, and at two bytes a sample they take 400 bytes
    // after the 44-byte header.
    AudioClip clip("c", 2, std::vector<float>(200, 0.25f));
    ASSERT_TRUE(WriteWav(Path("a.wav"), clip));
    auto b = Bytes(Path("a.wav"));
    ASSERT_EQ(b.size(), 44u + 400u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field: 444 - 8 = 436.
    EXPECT_EQ(U32(b, 4), 36u + 400u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[22], 2);               // channels
    EXPECT_EQ(U32(b, 24), 44100u);     // rate
    EXPECT_EQ(U32(b, 28), 44100u * 4); // bytes per second
    EXPECT_EQ(b[34], 16);              // bits
    EXPECT_EQ(U32(b, 40), 400u);
}

TEST_F(WavFileTest, RoundTripsMonoAndStereo) {
    for (int channels : {1, 2}) {
        std::vector<float> samples;
        for (int i = 0; i < 1000; ++i) samples.push_back(std::sin(i * 0.05f) * 0.9f);
        AudioClip clip("c", channels, samples);
        ASSERT_TRUE(WriteWav(Path("r.wav"), clip));
        auto back = ReadWav(Path("r.wav"), "back");
        ASSERT_TRUE(back.has_value()) << channels;
        EXPECT_EQ(back->Name(), "back");
        EXPECT_EQ(back->Channels(), channels);
        ASSERT_EQ(back->Samples().size(), samples.size());
        EXPECT_EQ(back->Samples(), clip.Samples());  // 16 bits in, the same 16 bits out
    }
}

TEST_F(WavFileTest, BadFilesGiveNothingAndAWarning) {
    struct Row { const char* name; std::string content; const char* why; };
    // The s suffix keeps the embedded zero bytes; a plain literal would end at the first one when
    // turned into a std::string. In cut.wav the fmt chunk claims 16 bytes but only 2 follow, and
    // nodata.wav stops after its 12-byte header.
    std::string header = "RIFF\x24\0\0\0WAVEfmt "s;
    const Row rows[] = {
        {"empty.wav", "", "not a RIFF"},
        {"text.wav", "hello, not a sound", "not a RIFF"},
        {"cut.wav", header + "\x10\0\0\0\x01\0"s, "past the end"},
        {"nodata.wav", "RIFF\x04\0\0\0WAVE"s, "no data"},
    };
    for (const auto& r : rows) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ReadWav opens the file.
        std::ofstream(Path(r.name), std::ios::binary) << r.content;
        LogCapture log;
        EXPECT_FALSE(ReadWav(Path(r.name), "x").has_value()) << r.name;
        EXPECT_TRUE(log.Contains(r.why)) << r.name;
        EXPECT_TRUE(log.Contains(r.name)) << r.name;
    }
    LogCapture log;
    EXPECT_FALSE(ReadWav(Path("missing.wav"), "x").has_value());
    EXPECT_TRUE(log.Contains("cannot open"));
}

TEST_F(WavFileTest, RejectsFormatsItDoesNotRead) {
    AudioClip clip("c", 1, std::vector<float>(10, 0.1f));
    ASSERT_TRUE(WriteWav(Path("w.wav"), clip));
    auto b = Bytes(Path("w.wav"));
    // Only the bit depth is altered in an otherwise valid file, so nothing else can cause the
    // refusal.
    b[34] = 8;  // 8-bit
    std::ofstream(Path("w8.wav"), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    LogCapture log;
    EXPECT_FALSE(ReadWav(Path("w8.wav"), "x").has_value());
    EXPECT_TRUE(log.Contains("16-bit"));
}

TEST_F(WavFileTest, UnwritablePathFailsWithAnError) {
    LogCapture log;
    // SetUp creates the test's directory but nothing below it, so the file has no parent to be
    // created in.
    EXPECT_FALSE(WriteWav(Path("no/such/dir/a.wav"), AudioClip("c", 1, {0.1f})));
    EXPECT_TRUE(log.Contains("cannot write"));
}

} // namespace eng
