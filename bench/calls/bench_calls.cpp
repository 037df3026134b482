// A call's cost and delay: the CPU of encoding and decoding one second of a call
// (Opus audio, VP8 video at 320x240 and 15 frames a second), and the time from a
// sound entering one phone's microphone to its leaving the other's speaker, through
// the signalling relay on loopback (the jitter buffer's wait included).

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/rtc/call.h"
#include "platform/rtc_media/opus_codec.h"
#include "platform/rtc_media/tone.h"
#include "platform/rtc_media/vp8_codec.h"
#include "servers/signalling/signalling_module.h"
#include "tests/server_harness/test_server.h"
#include "tests/signalling_support/hand_written_client.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the processor time of all the process's threads, and none while they sleep. Only the
// difference between two readings is of use.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs ten seconds' worth of media through each codec as fast as it will go, then divides by ten.
// Generating the tone and the pictures falls inside the timed spans too.
void CodecCost() {
  constexpr int kSeconds = 10;
  rtcmedia::ToneGenerator tone(440);
  rtcmedia::OpusFrameEncoder enc;
  rtcmedia::OpusFrameDecoder dec;
  std::vector<int16_t> frame(rtcmedia::kFrameSamples), out(rtcmedia::kFrameSamples);
  double start = CpuSeconds();
  // 50 frames a second of 20 ms each: 500 rounds. One encoder and one decoder serve them all, so
  // codec state carries over from frame to frame as in a call.
  for (int i = 0; i < kSeconds * 50; ++i) {
    tone.Fill(frame);
    dec.Decode(enc.Encode(frame), out);
  }
  const double audio = (CpuSeconds() - start) / kSeconds;
  rtcmedia::Vp8Encoder venc(320, 240, 15);
  rtcmedia::Vp8Decoder vdec;
  // Read again after the video codecs are built, so their setup is not counted.
  start = CpuSeconds();
  size_t bytes = 0;
  for (int i = 0; i < kSeconds * 15; ++i) {
    const std::vector<uint8_t> p = venc.Encode(rtcmedia::TestPattern(320, 240, i));
    bytes += p.size();
    vdec.Decode(p);
  }
  const double video = (CpuSeconds() - start) / kSeconds;
  std::printf("CPU per second of call, encode and decode, one peer each way:\n");
  std::printf("  audio (Opus, 50 frames)           %7.2f ms\n", audio * 1000);
  std::printf("  video (VP8 320x240, 15 frames)    %7.2f ms  (%zu bytes a second)\n", video * 1000, bytes / kSeconds);
}

class Tokens : public server::Module {
 public:
  std::string_view Name() const override { return "tokens"; }
  void Register(server::ModuleContext& c) override { c.SetIdentities(std::make_shared<signaltest::Tokens>()); }
};

// A microphone that is silent but for the 100 ms bursts the bench starts.
struct BurstMic : rtc::AudioSource {
  // A burstAt left at the clock's epoch means that no burst has been asked for yet.
  Clock::time_point start = Clock::now(), burstAt{};
  int64_t given = 0;
  rtcmedia::ToneGenerator tone{1000};
  // Hands out frames at the pace of real time, false meaning that none is due yet. At 65 ms, 65 /
  // 20 gives 3, so three reads in all have succeeded and a fourth fails.
  bool Read(std::span<int16_t> f) override {
    const Clock::time_point now = Clock::now();
    if (given >= std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count() / 20) return false;
    ++given;
    // The frame is placed by its number and not by when it is read, so a late reader catching up
    // still gets a burst of the right length: five frames fall within the 100 ms.
    const Clock::time_point at = start + std::chrono::milliseconds(given * 20);
    if (burstAt != Clock::time_point{} && at >= burstAt && at < burstAt + std::chrono::milliseconds(100)) tone.Fill(f);
    else std::fill(f.begin(), f.end(), int16_t{0});
    return true;
  }
};

void Latency() {
  dflog::SetConsoleEnabled(false);
  server::TestServer server([](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<Tokens>());
    m.push_back(std::make_unique<signalsrv::SignallingModule>());
    return m;
  });
  BurstMic* mic = nullptr;
  rtc::MediaSources talking;
  talking.Audio = [&mic] {
    auto m = std::make_unique<BurstMic>();
    // The call side owns the microphone; this pointer only lets the loop below start bursts. It
    // stays null until the factory is run, which is why the loop tests it.
    mic = m.get();
    return m;
  };
  auto speakerFactory = rtc::MakeRelayCallFactory({}), micFactory = rtc::MakeRelayCallFactory(talking);
  rtc::NetConfig cfg;
  cfg.Signalling.Port = server.Port();
  cfg.Token = "t-ann";
  auto ann = micFactory->CreateCall(cfg);
  cfg.Token = "t-bobo";
  auto bobo = speakerFactory->CreateCall(cfg);
  rtc::MediaConfig mc;
  mc.Audio = true;
  ann->Configure(mc);
  bobo->Configure(mc);
  ann->Listen("bench");
  bobo->Listen("bench");
  const Clock::time_point begin = Clock::now();
  int64_t played = 0;
  std::vector<double> delays;
  Clock::time_point nextBurst = begin + std::chrono::seconds(1);
  bool waiting = false;
  while (delays.size() < 30 && Clock::now() - begin < std::chrono::seconds(60)) {
    rtc::CallEvent e;
    ann->Update();
    // The events are not used, only drained from the queue.
    while (ann->Dequeue(e)) {}
    bobo->Update();
    while (bobo->Dequeue(e)) {}
    const Clock::time_point now = Clock::now();
    if (!waiting && now >= nextBurst && mic) {
      // One burst at a time: the next waits until this one is heard, so a delay can't be matched
      // to the wrong burst.
      mic->burstAt = now;
      waiting = true;
    }
    // The speaker plays 20 ms each 20 ms, as a sound card would.
    for (; played < std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count() / 20; ++played) {
      // Plays all the frames that have come due, so a slow turn of the loop is made up: at 65 ms
      // with one played, two more follow.
      std::vector<int16_t> out(rtc::kFrameSamples);
      bobo->Playback(out);
      // The frequency must be the one BurstMic plays. The first frame loud enough ends the timing,
      // which runs from the request for the burst and so includes the wait for the next microphone
      // frame.
      if (waiting && rtcmedia::ToneStrength(out, 1000) > 0.05) {
        delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - mic->burstAt).count());
        waiting = false;
        // The pause outlasts the 100 ms burst, so the rest of this one plays out while nothing is
        // being timed.
        nextBurst = Clock::now() + std::chrono::milliseconds(700);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The percentiles below index the list and take its last element, so it must not be empty.
  if (delays.empty()) {
    std::printf("audio latency: no burst arrived\n");
    return;
  }
  // The indexes work as percentiles only on sorted delays: with 30 of them, p50 is element 15 and
  // p90 element 27.
  std::sort(delays.begin(), delays.end());
  std::printf("audio latency, microphone to speaker through the relay on loopback (%zu bursts):\n", delays.size());
  std::printf("  p50 %.0f ms, p90 %.0f ms, max %.0f ms (the jitter buffer holds 100 ms before it plays)\n",
              delays[delays.size() / 2], delays[delays.size() * 9 / 10], delays.back());
}

}  // namespace

// The codecs go first: CpuSeconds covers the whole process, so work by the server and the calls
// would be added to their cost.
int main() {
  CodecCost();
  Latency();
  return 0;
}
