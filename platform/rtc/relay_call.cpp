/*
 * Runs a voice and video conference over one transport to the signalling relay, starting no thread
 * itself. Update() polls the transport, passes each event through Take() and Handle(), then reads
 * the microphone and camera and sends what they give; results queue up for Dequeue(). An opened
 * line sends Hello, the relay's Welcome releases the requests held in waiting_, and
 * ConferenceJoined lets Put() send. Incoming audio rests in each peer's jitter buffer until
 * Playback() decodes and mixes it, while video is decoded on arrival. A lost line may be reopened
 * and the same address joined again.
 */
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "platform/log/log.h"
#include "platform/rooms/websocket_transport.h"
#include "platform/rtc/call.h"
#include "platform/rtc_media/jitter_buffer.h"
#include "platform/rtc_media/opus_codec.h"
#include "platform/rtc_media/vp8_codec.h"
#include "platform/rtc_protocol/signal_messages.h"

namespace rtc {

// SendAudio() and Playback() size their buffers with this namespace's constants and hand them to
// the codec, so the two sets must agree.
static_assert(kFrameSamples == rtcmedia::kFrameSamples && kSampleRate == rtcmedia::kSampleRate);

// Goes to the log, so it takes just the URLs of the ICE servers and leaves out the token, user
// names and passwords; keep it so when NetConfig gains fields.
std::string Describe(const NetConfig& c) {
  std::string out = std::string(c.Signalling.Tls ? "wss://" : "ws://") + c.Signalling.Host + ":" + std::to_string(c.Signalling.Port) +
                    c.Signalling.Path + (c.IsConference ? " conference" : "") + (c.KeepSignalingAlive ? " keep-alive" : "") +
                    " ice-restarts " + std::to_string(c.MaxIceRestart) + " ice [";
  for (size_t i = 0; i < c.IceServers.size(); ++i) out += (i ? " " : "") + c.IceServers[i].Url;
  return out + "]";
}

std::string_view PixelFormatName(PixelFormat f) {
  switch (f) {
    case PixelFormat::Rgba: return "RGBA32";
    case PixelFormat::I420: return "I420";
  }
  return "?";
}

namespace {

namespace proto = rtc::proto;

// What the call knows of one peer, and its audio on the way to the speaker.
struct Peer {
  std::string name;
  int64_t playerId = 0;
  bool listener = false;
  rtcmedia::JitterBuffer jitter;
  // Opus and VP8 decode against earlier frames, so each peer needs decoders of its own.
  rtcmedia::OpusFrameDecoder decoder;
  std::vector<int16_t> pcm;  // decoded, not played yet
  rtcmedia::Vp8Decoder video;
};

// Colour bars at the asked size and rate where there is no camera.
class PatternSource : public VideoSource {
 public:
  bool Read(const MediaConfig& c, Frame& out) override {
    const auto now = std::chrono::steady_clock::now();
    const int fps = std::clamp(c.IdealFps, 1, 60);
    // At 30 fps a frame is due 33333 microseconds after the last one, and an earlier call gives
    // none. started_ lets the first call through, when last_ holds no time yet.
    if (started_ && now - last_ < std::chrono::microseconds(1000000 / fps)) return false;
    started_ = true;
    last_ = now;
    // The clamp bounds each side and & ~1 makes it even: 641 becomes 640, and 5 becomes 16.
    rtcmedia::RgbaFrame f = rtcmedia::TestPattern(std::clamp(c.IdealWidth, 16, 1920) & ~1, std::clamp(c.IdealHeight, 16, 1920) & ~1, frame_++);
    out = {f.Width, f.Height, 0, PixelFormat::Rgba, std::move(f.Pixels)};
    return true;
  }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
  int64_t frame_ = 0;
};

// The most a peer's video frame may be: what a phone camera sends in a call.
constexpr int64_t kMaxVideoPixels = 1920 * 1080;

class RelayCall : public Call {
 public:
  RelayCall(NetConfig config, const MediaSources& media, std::function<std::unique_ptr<rooms::Transport>()> transports)
      : config_(std::move(config)), media_(media), transports_(std::move(transports)) {
    dflog::Info("call: made for " + Describe(config_));
    Open();
  }
  ~RelayCall() override { Dispose(); }

  void Configure(const MediaConfig& config) override {
    // Compared before mediaConfig_ is overwritten; a changed device drops the open source below so
    // that a new one is made.
    const bool otherDevice = config.VideoDevice != mediaConfig_.VideoDevice;
    mediaConfig_ = config;
    if (!config.Audio) audioIn_.reset();
    else if (!audioIn_ && media_.Audio) audioIn_ = media_.Audio();
    if (!config.Video || otherDevice) videoIn_.reset();
    if (config.Video && !videoIn_) {
      if (media_.Video) videoIn_ = media_.Video(config.VideoDevice);
      // Reached with no camera factory, or with one that gave nothing.
      if (!videoIn_) videoIn_ = std::make_unique<PatternSource>();
    }
  }
  const MediaConfig& Media() const override { return mediaConfig_; }

  void Listen(const std::string& address) override {
    // After Dispose() or a line lost for good there is no transport, so a new one is opened and
    // the join waits for its welcome.
    if (!transport_) Open();
    if (joined_) Request(proto::LeaveConference{});
    address_ = address;
    restarts_ = 0;
    Request(proto::JoinConference{address});
  }

  bool Send(const std::string& text) override { return Put(proto::Payload::Text, true, {text.begin(), text.end()}); }
  bool Send(std::span<const uint8_t> bytes, bool reliable) override {
    return Put(proto::Payload::Data, reliable, {bytes.begin(), bytes.end()});
  }
  void SetMute(bool mute) override { muted_ = mute; }
  bool IsMute() const override { return muted_; }
  bool Listener() const override { return listener_; }

  void Update() override {
    if (transport_) {
      std::vector<rooms::TransportEvent> events;
      transport_->Poll(events);
      for (rooms::TransportEvent& e : events) {
        // Handling an event can drop the transport, and what was polled after it is then left
        // alone.
        if (!transport_) break;
        Take(e);
      }
    }
    // Sent after the poll, so a join or a loss just handled already decides whether anything goes
    // out.
    SendAudio();
    SendVideo();
  }
  bool Dequeue(CallEvent& out) override {
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
  }
  // Ends the call quietly: no CallEnded is queued for the peers, and events queued earlier can
  // still be taken. A second call finds nothing to close, so the destructor may follow an explicit
  // Dispose().
  void Dispose() override {
    if (transport_) transport_->Close();
    transport_.reset();
    joined_ = false;
    peers_.clear();
  }

  // Gives silence when there are no peers. It changes the same peers_ as Update() and takes no
  // lock, so the two must not run at once.
  void Playback(std::span<int16_t> out) override {
    // Summed in 32 bits and clamped at the end: two peers at 20000 make 40000, which goes out as
    // 32767 instead of wrapping round to a negative sample.
    std::vector<int32_t> mix(out.size(), 0);
    for (auto& [id, p] : peers_) {
      // Whole frames are decoded until the request is covered, and the rest stays in pcm: a
      // request for one and a half frames takes two and keeps half a frame for the next call.
      while (p.pcm.size() < out.size()) {
        // Zeroed, so a Silence turn still adds a frame and keeps the peer's time moving.
        std::vector<int16_t> frame(kFrameSamples, 0);
        rtcmedia::JitterBuffer::Next n = p.jitter.Take();
        if (n.What == rtcmedia::JitterBuffer::Turn::Play) p.decoder.Decode(n.Packet, frame);
        else if (n.What == rtcmedia::JitterBuffer::Turn::Conceal) p.decoder.Conceal(n.Packet, frame);
        p.pcm.insert(p.pcm.end(), frame.begin(), frame.end());
      }
      for (size_t i = 0; i < out.size(); ++i) mix[i] += p.pcm[i];
      p.pcm.erase(p.pcm.begin(), p.pcm.begin() + static_cast<std::ptrdiff_t>(out.size()));
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
  }

 private:
  void Open() {
    // A fresh line has no welcome yet, so requests must wait again from here.
    welcomed_ = false;
    transport_ = transports_();
    transport_->Open(config_.Signalling);
  }
  void Write(const proto::Message& m) {
    if (transport_) transport_->Send(proto::Encode(m));
  }
  // Joins and leaves asked before the welcome wait here, and Handle() writes them in the order
  // asked. Hello goes by Write(), as it would otherwise wait for the welcome it brings about.
  void Request(proto::Message m) {
    if (welcomed_) Write(m);
    else waiting_.push_back(std::move(m));
  }
  // True means handed to the transport, not delivered. Refused outside a conference and above
  // kMaxBytes, which for audio and video counts their header bytes too.
  bool Put(proto::Payload kind, bool reliable, std::vector<uint8_t> bytes) {
    if (!joined_ || !transport_ || bytes.size() > proto::kMaxBytes) return false;
    Write(proto::ConferenceSend{static_cast<uint8_t>(kind), reliable, std::move(bytes)});
    return true;
  }
  void Event(CallEvent e) { events_.push_back(std::move(e)); }

  void SendAudio() {
    if (!audioIn_) return;
    std::vector<int16_t> frame(kFrameSamples);
    // Several frames may have gathered since the last Update(), so the source is read until it has
    // none.
    while (audioIn_->Read(frame)) {
      // Muted, listening only or not in a conference: the microphone is read and nothing goes.
      if (muted_ || listener_ || !joined_ || !mediaConfig_.Audio) continue;
      std::vector<uint8_t> packet = encoder_.Encode(frame);
      if (packet.empty()) continue;
      // The sequence number goes high byte first: 300 is sent as 1, 44, and Received() joins them
      // again. It counts packets sent, not frames read, so muting leaves no hole in the numbers.
      // After 65535 comes 0, which JitterBuffer unwraps.
      packet.insert(packet.begin(), {static_cast<uint8_t>(sequence_ >> 8), static_cast<uint8_t>(sequence_ & 0xFF)});
      ++sequence_;
      Put(proto::Payload::Audio, false, std::move(packet));
    }
  }

  void SendVideo() {
    if (!videoIn_) return;
    Frame frame;
    // A frame without four bytes for each pixel is neither shown nor sent; 640 by 480 must hold
    // 1228800.
    if (!videoIn_->Read(mediaConfig_, frame) || frame.Pixels.size() != static_cast<size_t>(frame.Width) * frame.Height * 4) return;
    if (!listener_ && joined_ && mediaConfig_.Video) {
      // The encoder is built for one size, so a changed size, after rounding down to even, means a
      // new one.
      if (!videoOut_ || videoOut_->Width() != (frame.Width & ~1) || videoOut_->Height() != (frame.Height & ~1))
        videoOut_ = std::make_unique<rtcmedia::Vp8Encoder>(frame.Width, frame.Height, mediaConfig_.IdealFps);
      if (videoOut_->Ok() && videoOut_->Width() == frame.Width && videoOut_->Height() == frame.Height) {
        std::vector<uint8_t> packet = videoOut_->Encode({frame.Width, frame.Height, frame.Pixels});
        if (!packet.empty()) {
          // Quarter turns in the first byte: 270 goes as 3, and the receiver multiplies it back by
          // 90.
          packet.insert(packet.begin(), static_cast<uint8_t>((frame.Rotation / 90) & 3));
          Put(proto::Payload::Video, false, std::move(packet));
        }
      }
    }
    // The local preview, queued even when nothing is sent. It comes last because it moves away the
    // pixels the encoder reads.
    Event({CallEventType::FrameUpdate, kLocalPeer, {}, {}, std::move(frame), {}, {}, 0, false});
  }

  // Every peer's call ends (the conference was left or the line lost).
  void EndAll() {
    for (const auto& [id, p] : peers_) Event({CallEventType::CallEnded, id, {}, {}, {}, {}, p.name, p.playerId, p.listener});
    peers_.clear();
    joined_ = false;
  }

  void Lost(const std::string& why) {
    transport_.reset();
    welcomed_ = false;
    // Kept before EndAll() clears joined_. Just a call that was in its conference tries again, so
    // a line lost while still rejoining ends in ConnectionFailed.
    const bool wasJoined = joined_;
    EndAll();
    waiting_.clear();
    // With MaxIceRestart 2, the first two losses rejoin and the third reports ConnectionFailed: a
    // successful rejoin does not give restarts back, a new Listen() does.
    if (wasJoined && !address_.empty() && restarts_ < config_.MaxIceRestart) {
      ++restarts_;
      dflog::Warning("call: " + why + "; joining " + address_ + " again (" + std::to_string(restarts_) + ")");
      Open();
      waiting_.push_back(proto::JoinConference{address_});
      return;
    }
    dflog::Warning("call: " + why);
    Event({CallEventType::ConnectionFailed, kLocalPeer, {}, {}, {}, why, {}, 0, false});
  }

  void Take(rooms::TransportEvent& e) {
    switch (e.Type) {
      case rooms::TransportEvent::Kind::Opened:
        return Write(proto::Hello{config_.Token});
      case rooms::TransportEvent::Kind::Closed:
        return Lost(e.Error.empty() ? "the relay closed the connection" : "the line to the relay was lost: " + e.Error);
      case rooms::TransportEvent::Kind::Message: {
        proto::Decoded d = proto::Decode(e.Bytes);
        if (!d.Value || proto::FromClient(*d.Value)) {
          restarts_ = config_.MaxIceRestart;  // a relay that talks nonsense is not tried again
          if (transport_) transport_->Close();
          return Lost("a message the relay would not send");
        }
        return Handle(std::move(*d.Value));
      }
    }
  }

  void Handle(proto::Message m) {
    // Message types without a branch are ignored. m is held by value, so a branch may move out of
    // x.
    std::visit(
        [&](auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, proto::Welcome>) {
            welcomed_ = true;
            for (const proto::Message& w : waiting_) Write(w);
            waiting_.clear();
          } else if constexpr (std::is_same_v<T, proto::Refused>) {
            // Using up the restarts makes Lost() report the failure rather than join again.
            restarts_ = config_.MaxIceRestart;
            if (transport_) transport_->Close();
            Lost("refused: " + x.Message);
          } else if constexpr (std::is_same_v<T, proto::ConferenceJoined>) {
            joined_ = true;
            self_ = x.Member;
            listener_ = x.Listener;
            Event({CallEventType::WaitForIncomingCall, kLocalPeer, {}, {}, {}, x.Room, {}, 0, x.Listener});
          } else if constexpr (std::is_same_v<T, proto::ConferenceFailed>) {
            Event({CallEventType::ListeningFailed, kLocalPeer, {}, {}, {}, x.Message, {}, 0, false});
          } else if constexpr (std::is_same_v<T, proto::MemberJoined>) {
            // kLocalPeer marks this side's own events, so a member with that id could not be told
            // from it.
            if (x.Member == kLocalPeer || !joined_) return;
            Peer& p = peers_[x.Member];
            p.name = x.Name;
            p.playerId = x.PlayerId;
            p.listener = x.Listener;
            Event({CallEventType::CallAccepted, x.Member, {}, {}, {}, {}, x.Name, x.PlayerId, x.Listener});
          } else if constexpr (std::is_same_v<T, proto::MemberLeft>) {
            if (x.Member == self_) return EndAll();
            const auto it = peers_.find(x.Member);
            if (it == peers_.end()) return;
            // Queued before the erase, which destroys the name being copied.
            Event({CallEventType::CallEnded, x.Member, {}, {}, {}, {}, it->second.name, it->second.playerId, it->second.listener});
            peers_.erase(it);
          } else if constexpr (std::is_same_v<T, proto::ConferenceReceived>) {
            Received(x);
          } else if constexpr (std::is_same_v<T, proto::Failed>) {
            dflog::Warning("call: request " + std::to_string(x.Request) + " refused: " + x.Message);
          }
        },
        m);
  }

  void Received(proto::ConferenceReceived& x) {
    const auto it = peers_.find(x.From);
    // A sender not yet announced by MemberJoined, or already gone, is dropped, so the owner gets
    // nothing from a peer it was not told of.
    if (it == peers_.end()) return;
    switch (static_cast<proto::Payload>(x.Kind)) {
      case proto::Payload::Text:
        return Event({CallEventType::Message, x.From, std::string(x.Bytes.begin(), x.Bytes.end()), {}, {}, {}, it->second.name,
                      it->second.playerId, it->second.listener});
      case proto::Payload::Data:
        return Event({CallEventType::DataMessage, x.From, {}, std::move(x.Bytes), {}, {}, it->second.name, it->second.playerId,
                      it->second.listener});
      case proto::Payload::Audio:
        // Two bytes of sequence number and at least one of Opus. The packet is decoded later, when
        // Playback() takes its turn.
        if (x.Bytes.size() < 3) return;
        it->second.jitter.Put(static_cast<uint16_t>(x.Bytes[0] << 8 | x.Bytes[1]), {x.Bytes.begin() + 2, x.Bytes.end()});
        return;
      case proto::Payload::Video: {
        // One byte of rotation and at least one of VP8.
        if (x.Bytes.size() < 2) return;
        std::optional<rtcmedia::RgbaFrame> f = it->second.video.Decode(std::span(x.Bytes).subspan(1), kMaxVideoPixels);
        if (!f) return;
        Event({CallEventType::FrameUpdate, x.From, {}, {}, {f->Width, f->Height, (x.Bytes[0] & 3) * 90, PixelFormat::Rgba, std::move(f->Pixels)}, {},
               it->second.name, it->second.playerId, it->second.listener});
        return;
      }
    }
  }

  NetConfig config_;
  MediaSources media_;
  std::function<std::unique_ptr<rooms::Transport>()> transports_;
  // Null after Dispose() or a loss that is not retried; Write() then does nothing.
  std::unique_ptr<rooms::Transport> transport_;
  bool welcomed_ = false;
  std::vector<proto::Message> waiting_;
  std::deque<CallEvent> events_;
  MediaConfig mediaConfig_;
  std::string address_;
  int restarts_ = 0;
  bool joined_ = false, listener_ = false, muted_ = false;
  // Given by ConferenceJoined; it tells this side's own MemberLeft, which ends the calls with all
  // peers, from a peer's.
  uint16_t self_ = 0;
  std::map<ConnectionId, Peer> peers_;
  std::unique_ptr<AudioSource> audioIn_;
  std::unique_ptr<VideoSource> videoIn_;
  std::unique_ptr<rtcmedia::Vp8Encoder> videoOut_;
  rtcmedia::OpusFrameEncoder encoder_;
  uint16_t sequence_ = 0;
};

class RelayCallFactory : public CallFactory {
 public:
  RelayCallFactory(MediaSources media, std::function<std::unique_ptr<rooms::Transport>()> transports)
      : media_(std::move(media)), transports_(std::move(transports)) {
    // Settled once here, so RelayCall can call transports_ without testing it.
    if (!transports_) transports_ = [] { return std::make_unique<rooms::WebSocketTransport>(); };
  }
  std::unique_ptr<Call> CreateCall(const NetConfig& config) override {
    // The caller gets null without a session token and must check for it.
    if (config.Token.empty()) return nullptr;
    return std::make_unique<RelayCall>(config, media_, transports_);
  }
  std::vector<std::string> VideoDevices() const override { return media_.VideoDevices; }
  std::string DefaultVideoDevice() const override { return media_.VideoDevices.empty() ? std::string() : media_.VideoDevices.front(); }

 private:
  MediaSources media_;
  std::function<std::unique_ptr<rooms::Transport>()> transports_;
};

}  // namespace

std::unique_ptr<CallFactory> MakeRelayCallFactory(MediaSources media, std::function<std::unique_ptr<rooms::Transport>()> transports) {
  return std::make_unique<RelayCallFactory>(std::move(media), std::move(transports));
}

}  // namespace rtc
