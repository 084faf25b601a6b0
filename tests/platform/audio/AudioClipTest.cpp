/*
 * Assembles small WAV files in memory, byte by byte, and checks what AudioClip::FromWavBytes makes
 * of them. A WavSpec describes the file, MakeWav turns it into bytes through the Put helpers, and
 * the tests read back frame counts, lengths and samples. Faulty input comes from changing fields
 * of an otherwise ordinary spec or from damaging the finished bytes, and must raise a
 * runtime_error.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Platform::AudioClip;

// Writes the low byte first, as WAV requires: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
// Copies exactly four characters without the terminator, so a three-letter tag needs its trailing
// space, as in "fmt ".
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// The defaults describe 16-bit mono PCM at 48000 Hz with an empty data chunk, so a test sets only
// the fields it is about.
struct WavSpec {
    uint16_t Format = 1;
    uint16_t Channels = 1;
    uint32_t Rate = 48000;
    uint16_t Bits = 16;
    std::vector<int16_t> Samples;
    bool WithData = true;
    bool ExtraChunk = false;
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall size is left at 0, so the decoding tests also require a reader that does not
    // depend on it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (s.ExtraChunk) {  // an odd-sized chunk before the format, which readers must skip with its pad byte
        PutTag(b, "LIST");
        Put32(b, 3);
        for (uint8_t v : {1, 2, 3, 0}) b.push_back(v);
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.Format);
    Put16(b, s.Channels);
    Put32(b, s.Rate);
    // Bytes per second: 48000 * 1 * 16 / 8 = 96000 for the defaults. The next field is the bytes
    // per frame, 2.
    Put32(b, s.Rate * s.Channels * s.Bits / 8);
    Put16(b, uint16_t(s.Channels * s.Bits / 8));
    Put16(b, s.Bits);
    if (s.WithData) {
        PutTag(b, "data");
        // Samples are written as two bytes each whatever Bits says, so a spec with another depth
        // changes only the header.
        Put32(b, uint32_t(s.Samples.size() * 2));
        for (int16_t v : s.Samples) Put16(b, uint16_t(v));
    }
    return b;
}

TEST(AudioClip, DecodesMonoAndStereoPcm) {
    WavSpec mono;
    mono.Samples = {0, 16384, -32768, 32767};
    mono.ExtraChunk = true;
    auto a = AudioClip::FromWavBytes(MakeWav(mono), "mono", 48000);
    ASSERT_EQ(a->FrameCount(), 4);
    // Samples are scaled by 1/32768: 16384 becomes 0.5, and -32768 becomes exactly -1.
    EXPECT_FLOAT_EQ(a->Data()->Samples[1], 0.5f);
    EXPECT_FLOAT_EQ(a->Data()->Samples[2], -1.f);

    WavSpec stereo;
    stereo.Channels = 2;
    stereo.Samples = {100, -100, 200, -200};
    auto b = AudioClip::FromWavBytes(MakeWav(stereo), "stereo", 48000);
    EXPECT_EQ(b->Channels(), 2);
    // Stereo samples are interleaved, so four values make two frames.
    EXPECT_EQ(b->FrameCount(), 2);
    EXPECT_DOUBLE_EQ(b->Length(), 2.0 / 48000.0);
}

TEST(AudioClip, ResamplesToTheTargetRateKeepingTheLength) {
    WavSpec s;
    s.Rate = 24000;
    for (int i = 0; i < 2400; ++i) s.Samples.push_back(int16_t(i));  // 0.1 s of a ramp
    auto clip = AudioClip::FromWavBytes(MakeWav(s), "ramp", 48000);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_EQ(clip->FrameCount(), 4800);
    // Every other output frame falls between two input samples.
    EXPECT_NEAR(clip->Data()->Samples[21] * 32768.f, 10.5f, 1e-3f);
}

TEST(AudioClip, RefusesWhatItCannotPlayNamingTheSource) {
    struct Case {
        const char* Name;
        WavSpec Spec;
        const char* Expected;
    };
    WavSpec eightBit;
    eightBit.Bits = 8;
    WavSpec surround;
    surround.Channels = 6;
    WavSpec floatFormat;
    floatFormat.Format = 3;
    floatFormat.Bits = 32;
    WavSpec noData;
    noData.WithData = false;
    WavSpec oneHertz;  // would make a huge clip when resampled
    oneHertz.Rate = 1;
    const Case cases[] = {{"eight.wav", eightBit, "16-bit"},
                          {"surround.wav", surround, "mono or stereo"},
                          {"float.wav", floatFormat, "PCM"},
                          {"nodata.wav", noData, "no data chunk"},
                          {"slow.wav", oneHertz, "sample rate"}};
    for (const Case& c : cases) {
        try {
            (void)AudioClip::FromWavBytes(MakeWav(c.Spec), c.Name, 48000);
            // ADD_FAILURE lets the loop go on, so one accepted file does not hide the results of
            // the rest.
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
    std::vector<uint8_t> junk = {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_THROW((void)AudioClip::FromWavBytes(junk, "junk", 48000), std::runtime_error);
    std::vector<uint8_t> truncated = MakeWav(WavSpec{});
    // The format chunk's 16 bytes start at offset 20, so only 10 of them remain.
    truncated.resize(30);  // cut inside the format chunk
    EXPECT_THROW((void)AudioClip::FromWavBytes(truncated, "cut", 48000), std::runtime_error);
}

}  // namespace
