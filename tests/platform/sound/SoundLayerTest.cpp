/*
 * Tests the sound layer by pulling mixed 16-bit stereo frames out of it and comparing them with
 * samples worked out from the input. Layer sets up an event system whose file callbacks read from
 * a map, so a test puts named bytes in, creates a sound, plays it and calls Mix(), which moves
 * playback forward by exactly the frames asked for. Helpers outside the class build the WAV, Ogg
 * and bank bytes. The last test instead mixes on a second thread while sounds come and go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/sound/Sound.h"
#include "support/platform/sound/SoundFiles.h"

namespace Platform::Sound {
namespace {

/// An event system whose files are the entries of a map, read through the file callbacks.
class Layer {
public:
    // The software format is set before Initialize, and the file callbacks before any sound is
    // created. The 32 passed to Initialize is the voice limit that the voice-stealing test counts
    // on.
    Layer() {
        EXPECT_EQ(EventSystem::Create(&mSystem), kOk);
        EXPECT_EQ(mSystem->GetCoreSystem(&mCore), kOk);
        EXPECT_EQ(mCore->SetSoftwareFormat(0, SpeakerMode::kStereo, 0), kOk);
        EXPECT_EQ(mSystem->Initialize(32), kOk);
        FileCallbacks callbacks{&Open, &Close, &Read, &Seek};
        EXPECT_EQ(mCore->SetFileSystem(&callbacks, 32768), kOk);
        EXPECT_EQ(mCore->SetStreamBufferSize(65536, TimeUnit::kRawBytes), kOk);
        // The callbacks are plain functions that find their files through this static pointer. The
        // Layer made last owns it, so no two should be in use at once.
        sFiles = &mFiles;
    }
    // Members outlive the destructor's body, so mFiles still exists while the system shuts down
    // and closes streams that point into it.
    ~Layer() { mSystem->Release(); }

    // An OpenFile points at the string in the map. Adding other names leaves that pointer valid,
    // but putting the same name again changes the bytes under a stream that is still open on it.
    void Put(const std::string& name, std::string bytes) { mFiles[name] = std::move(bytes); }

    // A failure is recorded against the calling test and null is returned. Tests that expect an
    // error call CreateSound directly.
    Sound* Make(const std::string& name, unsigned mode = kModeDefault) {
        Sound* sound = nullptr;
        EXPECT_EQ(mCore->CreateSound(name.c_str(), mode, nullptr, &sound), kOk) << name;
        return sound;
    }

    // The volume is set after playback has begun. That still covers the first frame, because
    // nothing is mixed until the test calls Mix(); only the thread test mixes at the same time.
    Channel* Play(Sound* sound, float volume = 1) {
        Channel* channel = nullptr;
        EXPECT_EQ(mCore->PlaySound(sound, nullptr, false, &channel), kOk);
        if (channel) channel->SetVolume(volume);
        return channel;
    }

    // Frames are interleaved, left then right, so the buffer holds two samples per frame and frame
    // i is at 2 * i and 2 * i + 1.
    Frames Mix(int frames) {
        Frames out(2 * frames);
        EXPECT_EQ(mCore->ReadOutput(out.data(), frames), kOk);
        return out;
    }

    EventSystem* mSystem = nullptr;
    CoreSystem* mCore = nullptr;

private:
    struct OpenFile {
        const std::string* bytes;
        unsigned position = 0;
    };

    static Result Open(const char* name, unsigned* size, void** handle, void*) {
        const auto file = sFiles->find(name);
        // This code is not the layer's usual one for a missing file, which lets a test see that a
        // callback's own result is passed through.
        if (file == sFiles->end()) return kFileBad;
        *size = static_cast<unsigned>(file->second.size());
        *handle = new OpenFile{&file->second};
        return kOk;
    }
    static Result Close(void* handle, void*) {
        delete static_cast<OpenFile*>(handle);
        return kOk;
    }
    // A short read still delivers what is left and reports the end along with it: with 100 bytes,
    // position 90 and a request for 32, it copies 10 and answers kFileEof. A request that ends
    // exactly at the last byte answers kOk, and the next one gets 0 bytes.
    static Result Read(void* handle, void* buffer, unsigned size, unsigned* got, void*) {
        auto& file = *static_cast<OpenFile*>(handle);
        *got = std::min<unsigned>(size, static_cast<unsigned>(file.bytes->size()) - file.position);
        std::memcpy(buffer, file.bytes->data() + file.position, *got);
        file.position += *got;
        return *got < size ? kFileEof : kOk;
    }
    static Result Seek(void* handle, unsigned position, void*) {
        static_cast<OpenFile*>(handle)->position = position;
        return kOk;
    }

    static inline std::map<std::string, std::string>* sFiles = nullptr;
    std::map<std::string, std::string> mFiles;
};

int16_t Sample16(double value) {
    return static_cast<int16_t>(std::lround(value * 32767));
}

TEST(SoundLayer, PcmFilesOfEveryWidthAndLayoutMixAsTheirSamples) {
    // Samples that each width stores exactly, so that the mix must give back the stored integers.
    const struct {
        const char* what;
        const char* file;
        std::vector<int16_t> left, right;
    } cases[] = {
        {"16-bit mono",
         "wav([0.5, -0.25, 1.0, -1.0], channels=1)",
         {Sample16(0.5), Sample16(-0.25), 32767, -32767},
         {Sample16(0.5), Sample16(-0.25), 32767, -32767}},
        {"16-bit stereo",
         "wav([0.5, -0.5, 0.25, 0.0], channels=2)",
         {Sample16(0.5), Sample16(0.25)},
         {Sample16(-0.5), 0}},
        // 8-bit samples are offset by 128: the writer stores 0, 1 and -1 as 128, 255 and 1.
        {"8-bit mono", "wav([0.0, 1.0, -1.0], bits=8)", {0, 127 * 256, -127 * 256}, {0, 127 * 256, -127 * 256}},
        {"8-bit stereo", "wav([1.0, -1.0], channels=2, bits=8)", {127 * 256}, {-127 * 256}},
    };
    // Both modes run against the same expected samples, since loading a sound whole or streaming
    // it must not change the mix. Mono files are expected in full on both channels.
    for (const auto& c : cases) {
        for (const unsigned mode : {unsigned{kModeDefault}, unsigned{kModeCreateStream}}) {
            // A fresh Layer for each run keeps the voices of one case out of the next one's mix.
            Layer layer;
            layer.Put("a.wav", SoundFile(c.file));
            layer.Play(layer.Make("a.wav", mode));
            const Frames out = layer.Mix(8);
            for (size_t i = 0; i < c.left.size(); ++i) {
                EXPECT_EQ(out[2 * i], c.left[i]) << c.what << " frame " << i << " mode " << mode;
                EXPECT_EQ(out[2 * i + 1], c.right[i]) << c.what << " frame " << i << " mode " << mode;
            }
            EXPECT_EQ(out[2 * c.left.size()], 0) << c.what << ": silence after the end";
        }
    }
}

TEST(SoundLayer, OtherRatesAreInterpolatedToTheOutputRate) {
    Layer layer;
    layer.Put("slow.wav", SoundFile("wav([0.0, 0.5, 0.5], rate=22050)"));
    layer.Play(layer.Make("slow.wav"));
    // Playback moves half a source frame per output frame. Output frame 5 is at source position
    // 2.5, between the last sample of 16384 and the silence after it, hence 8192.
    const Frames out = layer.Mix(8);
    // Each source frame lasts two output frames; between two the halfway point, and silence after the last.
    const int16_t expected[] = {0, 8192, 16384, 16384, 16384, 8192, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << "frame " << i;
}

TEST(SoundLayer, VoicesAddAtTheirVolumesAndMeterTheirPeak) {
    Layer layer;
    layer.Put("a.wav", SoundFile("wav(tone(1.0, 441, peak=0.8))"));
    Sound* sound = layer.Make("a.wav", kModeCreateStream);
    unsigned length = 0;
    EXPECT_EQ(sound->GetLength(&length, TimeUnit::kMilliseconds), kOk);
    EXPECT_EQ(length, 1000u);

    Channel* channel = layer.Play(sound, 0.5f);
    // 441 Hz has a period of 100 frames at 44100 Hz, so these 4410 frames hold 44 whole periods.
    // The expected peak is 0.8 * 0.5 = 0.4.
    const Frames out = layer.Mix(4410);
    EXPECT_NEAR(LeftPeak(out), 0.4, 1.0 / 32768);
    Dsp* dsp = nullptr;
    ASSERT_EQ(channel->GetDSP(0, &dsp), kOk);
    MeteringInfo info;
    EXPECT_EQ(dsp->GetMeteringInfo(nullptr, &info), kNotInitialised);
    // No mix runs between this call and the next reading, so the 0.4 has to come from the mix made
    // before metering was turned on.
    dsp->SetMeteringEnabled(false, true);
    EXPECT_EQ(dsp->GetMeteringInfo(nullptr, &info), kOk);
    EXPECT_NEAR(info.peakLevel[0], 0.4, 0.01);

    // A second sound of the same file at a quarter adds to the first.
    layer.Play(layer.Make("a.wav"), 0.25f);
    // The first voice is 4410 frames in, a tenth of a period off from a fresh one. Starting it
    // again makes both voices begin on the same frame, so their peaks meet: 0.8 * 0.5 + 0.8 * 0.25
    // = 0.6.
    channel->Stop();
    layer.Play(sound, 0.5f);
    EXPECT_NEAR(LeftPeak(layer.Mix(4410)), 0.6, 2.0 / 32768);
}

TEST(SoundLayer, PausedVoicesHoldTheirPlaceAndLoopedOnesGoOn) {
    Layer layer;
    layer.Put("short.wav", SoundFile("wav([0.5] * 100)"));
    Channel* once = layer.Play(layer.Make("short.wav"));
    once->SetPaused(true);
    // Twice the sound's length is mixed while it is paused. Had the voice moved on, it would be
    // over by now and the checks on the rest would find silence.
    EXPECT_EQ(LeftPeak(layer.Mix(200)), 0);
    bool playing = false;
    once->IsPlaying(&playing);
    EXPECT_TRUE(playing) << "paused, not ended";
    once->SetPaused(false);
    const Frames rest = layer.Mix(200);
    // The sound has 100 frames, so index 99 is its last and 100 the first silent one; both
    // together show that it resumed from its very start.
    EXPECT_EQ(rest[2 * 99], Sample16(0.5));
    EXPECT_EQ(rest[2 * 100], 0);
    once->IsPlaying(&playing);
    EXPECT_FALSE(playing);
    EXPECT_EQ(once->SetVolume(1), kOk) << "an ended voice's handle stays usable";

    Channel* looped = layer.Play(layer.Make("short.wav", kModeLoopNormal | kModeCreateStream));
    const Frames out = layer.Mix(1000);
    // Frame 999 is the last frame of the tenth pass, so the sound has wrapped nine times without
    // leaving a gap here.
    EXPECT_EQ(out[2 * 999], Sample16(0.5));
    looped->IsPlaying(&playing);
    EXPECT_TRUE(playing);
}

TEST(SoundLayer, TheThirtyThirdVoiceTakesTheOldest) {
    Layer layer;
    // 4000 frames at a low level: nothing is mixed before the voices are counted, so none can have
    // ended by itself, and 32 of them add up without clipping.
    layer.Put("long.wav", SoundFile("wav([0.01] * 4000)"));
    std::vector<Channel*> channels;
    for (int i = 0; i < 33; ++i) channels.push_back(layer.Play(layer.Make("long.wav")));
    EXPECT_EQ(layer.mCore->GetPlayingVoices(), 32);
    bool playing = true;
    channels[0]->IsPlaying(&playing);
    EXPECT_FALSE(playing);
    channels[32]->IsPlaying(&playing);
    EXPECT_TRUE(playing);
    // 32 voices of 0.01 each.
    EXPECT_NEAR(LeftPeak(layer.Mix(10)), 0.32, 32.0 / 32768);
}

TEST(SoundLayer, FilesThatCannotBeHadAnswerTheirCode) {
    Layer layer;
    Sound* sound = nullptr;
    EXPECT_EQ(layer.mCore->CreateSound("missing.wav", kModeCreateStream, nullptr, &sound), kFileBad)
        << "the open callback's own code";
    EXPECT_EQ(sound, nullptr);
    // The name is found this time, so the failure comes from the content and has a different code.
    layer.Put("text.wav", "not a sound file at all");
    EXPECT_EQ(layer.mCore->CreateSound("text.wav", kModeDefault, nullptr, &sound), kBadFormat);

    // Without callbacks the layer reads the native file system, and only then is a file not found.
    layer.mCore->SetFileSystem(nullptr, 0);
    EXPECT_EQ(layer.mCore->CreateSound("/no/such/folder/a.wav", kModeDefault, nullptr, &sound), kFileNotFound);

    // No a.wav was put into this layer, yet the answer is kInvalidParam: the info is checked
    // before a missing file can be reported.
    SoundInfo info;
    info.size = 140;
    EXPECT_EQ(layer.mCore->CreateSound("a.wav", kModeDefault, &info, &sound), kInvalidParam);
}

TEST(SoundLayer, EventsOfABankPlayTheirSoundsAndTellTheirLength) {
    Layer layer;
    const std::string bytes = SoundFile(
        R"(bank([("event:/ui/click", 250, False, wav([0.5] * 10)), ("event:/music/theme", 60000, True, wav([0.25] * 10))]))");
    Bank* bank = nullptr;
    ASSERT_EQ(layer.mSystem->LoadBankMemory(bytes.data(), static_cast<int>(bytes.size()), BankLoading::kNormal, &bank),
              kOk);
    // Loading the same bytes again is refused while the first bank is loaded, and the out pointer
    // stays null.
    Bank* again = nullptr;
    EXPECT_EQ(layer.mSystem->LoadBankMemory(bytes.data(), static_cast<int>(bytes.size()), BankLoading::kNormal, &again),
              kAlreadyLoaded);
    EXPECT_EQ(again, nullptr);

    EventDescription* click = nullptr;
    EXPECT_EQ(layer.mSystem->GetEvent("event:/ui/nothing", &click), kEventNotFound);
    ASSERT_EQ(layer.mSystem->GetEvent("event:/ui/click", &click), kOk);
    // The length is the 250 stored in the bank, not that of the sound, whose ten samples last less
    // than a millisecond.
    int length = 0;
    click->GetLength(&length);
    EXPECT_EQ(length, 250);
    // Eight bytes hold the first seven characters and the terminator. The size reported is that of
    // the whole path with its terminator, 15 + 1 = 16, so a caller can ask again with a large
    // enough buffer.
    char path[8];
    int needed = 0;
    click->GetPath(path, sizeof path, &needed);
    EXPECT_STREQ(path, "event:/");
    EXPECT_EQ(needed, 16);

    EventInstance* instance = nullptr;
    ASSERT_EQ(click->CreateInstance(&instance), kOk);
    PlaybackState state{};
    instance->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::kStopped) << "not yet started";
    instance->SetVolume(0.5f);
    instance->Start();
    instance->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::kPlaying);
    // Twenty frames outlast the ten-sample sound, so this one mix both gives the half-volume
    // sample, 16384 / 2 = 8192, and brings the instance to its end without a separate update.
    EXPECT_EQ(layer.Mix(20)[0], Sample16(0.5) / 2);
    instance->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::kStopped) << "ended with its sound";

    // Unloading leaves the instance a handle that plays nothing.
    EXPECT_EQ(bank->Unload(), kOk);
    EXPECT_EQ(layer.mSystem->GetEvent("event:/ui/click", &click), kEventNotFound);
    // After the unload the instance can no longer start, but it must still be released without an
    // error.
    EXPECT_EQ(instance->Start(), kInvalidHandle);
    EXPECT_EQ(instance->Release(), kOk);
}

TEST(SoundLayer, ABankLoadedWithoutBlockingHasItsEventsAfterTheNextUpdate) {
    Layer layer;
    const std::string bytes = SoundFile(R"(bank([("event:/a", 1, False, wav([0.5]))]))");
    Bank* bank = nullptr;
    ASSERT_EQ(
        layer.mSystem->LoadBankMemory(bytes.data(), static_cast<int>(bytes.size()), BankLoading::kNonBlocking, &bank),
        kOk);
    EventDescription* event = nullptr;
    // The load has already answered kOk, but that only means it was accepted; the events can be
    // found once FlushCommands has run.
    EXPECT_EQ(layer.mSystem->GetEvent("event:/a", &event), kEventNotFound);
    layer.mSystem->FlushCommands();
    EXPECT_EQ(layer.mSystem->GetEvent("event:/a", &event), kOk);
    int count = 0;
    bank->GetEventCount(&count);
    EXPECT_EQ(count, 1);
}

/// Every cut of a file must either be refused with kBadFormat or give a sound that mixes; nothing else.
void ExpectEveryTruncationFailsCleanly(const std::string& file, bool wholeFileAccepted) {
    Layer layer;
    // Runs from the empty file up to and including the whole one.
    for (size_t size = 0; size <= file.size(); ++size) {
        layer.Put("cut", file.substr(0, size));
        for (const unsigned mode : {unsigned{kModeDefault}, unsigned{kModeCreateStream}}) {
            Sound* sound = nullptr;
            const Result result = layer.mCore->CreateSound("cut", mode, nullptr, &sound);
            if (result == kOk) {
                layer.Play(sound);
                // Mixing makes the decoder run on the cut data, which creating the sound alone
                // might not do. 600 frames also run past the end of the 0.01 second WAV.
                layer.Mix(600);
                // Released before the next Put replaces the bytes that a stream would still be
                // reading.
                sound->Release();
            } else {
                EXPECT_EQ(result, kBadFormat) << "cut to " << size;
            }
            // Without this check a reader that refused every file would pass.
            if (size == file.size() && wholeFileAccepted) {
                EXPECT_EQ(result, kOk);
            }
        }
    }
}

TEST(SoundLayer, DamagedFilesFailCleanlyAtEveryTruncation) {
    // The added LIST chunk makes the reader step over data it does not play, and its odd size of 3
    // bytes is one for which RIFF calls for a pad byte.
    ExpectEveryTruncationFailsCleanly(SoundFile("wav(tone(0.01, 440), extra_chunks=chunk(b'LIST', b'abc'))"), true);
    ExpectEveryTruncationFailsCleanly(EncodeOgg(Tone(0.05, 440, 0.5, 44100, 2), 2, 44100, 0.1f), true);
}

TEST(SoundLayer, DamagedBanksAreRefusedAtEveryTruncation) {
    Layer layer;
    const std::string bytes =
        SoundFile(R"(bank([("event:/a", 1, False, wav([0.5] * 3)), ("event:/b", 2, True, wav([0.25]))]))");
    // Unlike a sound file, a bank has no usable shorter form, so each cut from one byte up to one
    // short of the whole must be refused.
    for (size_t size = 1; size < bytes.size(); ++size) {
        Bank* bank = nullptr;
        EXPECT_EQ(layer.mSystem->LoadBankMemory(bytes.data(), static_cast<int>(size), BankLoading::kNormal, &bank),
                  kBadFormat)
            << "cut to " << size;
    }
    // These banks are damaged in their content and not by length, so any refusal will do and no
    // particular code is asked for. The count case claims 1000 events with no bytes after the
    // header.
    const struct {
        const char* what;
        const char* bank;
    } damaged[] = {
        {"another version", R"(bank([], version=2))"},
        {"a count beyond the bytes", R"(b"SBNK" + struct.pack("<II", 1, 1000))"},
        {"an empty path", R"(bank([("", 1, False, wav([0.5]))]))"},
        {"an unknown flag", R"(bank([("event:/a", 1, 0x2, wav([0.5]))]))"},
        {"a sound that is no sound file", R"(bank([("event:/a", 1, False, b"RIFF")]))"},
        {"bytes after the last event", R"(bank([]) + b"\0")"},
        {"one path twice", R"(bank([("event:/a", 1, False, wav([0.5])), ("event:/a", 1, False, wav([0.5]))]))"},
    };
    for (const auto& c : damaged) {
        const std::string file = SoundFile(c.bank);
        Bank* bank = nullptr;
        EXPECT_NE(
            layer.mSystem->LoadBankMemory(file.data(), static_cast<int>(file.size()), BankLoading::kNormal, &bank), kOk)
            << c.what;
    }
}

TEST(SoundLayer, AnOggFileMixesAsTheWavOfItsSamplesWithinTheCodecsLoss) {
    // The same tone is made twice, here as floats for the encoder and below by the WAV writer, so
    // length, level and channels must agree or the comparison means nothing.
    const std::vector<float> samples = Tone(0.5, 440, 0.5, 44100, 2);
    Layer layer;
    layer.Put("a.wav", SoundFile("wav(tone(0.5, 440, peak=0.5, channels=2), channels=2)"));
    layer.Put("a.ogg", EncodeOgg(samples, 2, 44100, 0.9f));
    Sound* wav = layer.Make("a.wav", kModeCreateStream);
    Sound* ogg = layer.Make("a.ogg", kModeCreateStream);
    unsigned wavLength = 0, oggLength = 0;
    wav->GetLength(&wavLength, TimeUnit::kMilliseconds);
    ogg->GetLength(&oggLength, TimeUnit::kMilliseconds);
    EXPECT_EQ(oggLength, wavLength);

    Channel* channel = layer.Play(wav);
    const Frames fromWav = layer.Mix(22050);
    // The two files are mixed one after the other, each from its first frame. A voice left over
    // from the WAV would be added to the Ogg's samples and counted as error.
    channel->Stop();
    layer.Play(ogg);
    const Frames fromOgg = layer.Mix(22050);
    double error = 0, signal = 0;
    for (size_t i = 0; i < fromWav.size(); ++i) {
        // The subtraction is done in int, so two 16-bit samples far apart cannot overflow.
        const double d = fromWav[i] - fromOgg[i];
        error += d * d;
        signal += static_cast<double>(fromWav[i]) * fromWav[i];
    }
    // The floor of 1 avoids a division by zero when both mixes are identical. At the limit of 35
    // dB the error has about 1/3162 of the signal's energy, or some 1.8 percent of its amplitude.
    const double snr = 10 * std::log10(signal / std::max(error, 1.0));
    RecordProperty("SignalToNoiseDecibels", std::to_string(snr));
    // The reference encoder at quality 0.9 gives about 40 dB on this tone.
    EXPECT_GT(snr, 35) << "measured " << snr << " dB";
}

}  // namespace
}  // namespace Platform::Sound

namespace Platform::Sound {
namespace {

TEST(Threads, TheMixRunsOnItsOwnThreadWhileSoundsStartAndStop) {
    Layer layer;
    layer.Put("a.wav", SoundFile("wav(tone(0.05, 441, peak=0.1))"));
    // Both threads use these two values: one tells the mixing thread to stop, the other shows how
    // many blocks it has mixed.
    std::atomic<bool> done = false;
    std::atomic<int> mixed = 0;
    std::thread device([&] {
        Frames out(2 * 256);
        while (!done) {
            // The thread calls the free function instead of Layer::Mix(), so it shares no buffer
            // with the test and records no test failures of its own.
            MixOutput(out.data(), 256);
            ++mixed;
        }
    });
    // The different divisors vary how mode, pausing and release fall together. Voices are never
    // stopped here, so new sounds start while earlier ones may still be playing, paused or ending.
    for (int i = 0; i < 200; ++i) {
        Sound* sound = layer.Make("a.wav", i % 2 ? kModeCreateStream : kModeDefault);
        Channel* channel = layer.Play(sound, 0.5f);
        bool playing = false;
        // The answer is not checked, because the mixing thread may move or end the voice at any
        // moment; the call is there to read the state during a mix.
        channel->IsPlaying(&playing);
        channel->SetPaused(i % 3 == 0);
        if (i % 4 == 0) sound->Release();
    }
    while (mixed < 50) std::this_thread::yield();
    // Set only after at least 50 blocks have been mixed, so the test cannot finish before the
    // other thread has really run.
    done = true;
    // The join must come before the end of the scope: the thread uses locals by reference and
    // mixes the system that Layer's destructor releases, and destroying a joinable std::thread
    // ends the program.
    device.join();
}

}  // namespace
}  // namespace Platform::Sound
