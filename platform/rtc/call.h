#pragma once
// A conference call: every peer listening on one address reaches every other,
// through the signalling relay (a star through it, as an SFU would be). The
// relay numbers the peers and stamps every text, data message and media packet
// with its sender, so a peer is known by the player the relay verified, never
// by what it says of itself. Media: audio in 20 ms frames (Opus), video frames
// (VP8), each from a source the factory was given and decoded on arrival.
// Nothing calls back: the owner calls Update() once a frame and takes the
// events with Dequeue() until it says none.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/rooms/transport.h"
#include "platform/rtc/network.h"

namespace rtc {

// The local peer's id in events about its own media (the library's invalid id).
inline constexpr ConnectionId kLocalPeer = 0;

struct NetConfig {
  std::vector<IceServer> IceServers;  // settings only (the relay carries the media)
  rooms::Endpoint Signalling{"127.0.0.1", 0, "/chatapp", false, ""};
  std::string Token;  // the game backend's session token
  bool IsConference = true;
  bool KeepSignalingAlive = true;  // the line to the relay stays open after a conference ends
  int MaxIceRestart = 5;           // times a lost line is opened again within one conference
};
// For logs: no credential of an ICE server is in it.
std::string Describe(const NetConfig& config);

enum class PixelFormat : uint8_t { Rgba = 0, I420 = 1 };
inline constexpr PixelFormat kPixelFormats[] = {PixelFormat::Rgba, PixelFormat::I420};
std::string_view PixelFormatName(PixelFormat format);

struct MediaConfig {
  bool Audio = false;
  bool Video = false;
  std::string VideoDevice;  // empty: the default device
  int IdealWidth = 320, IdealHeight = 240, IdealFps = 30;
  PixelFormat Format = PixelFormat::Rgba;
};

struct Frame {
  int Width = 0, Height = 0;
  int Rotation = 0;  // degrees
  PixelFormat Format = PixelFormat::Rgba;
  std::vector<uint8_t> Pixels;  // Rgba: 4 bytes a pixel, rows top to bottom
};

enum class CallEventType {
  WaitForIncomingCall,  // listening on Address
  CallAccepted,         // a peer joined
  CallEnded,            // a peer left
  FrameUpdate,          // a decoded video frame (the local one under kLocalPeer)
  Message,              // a text
  DataMessage,          // bytes
  ConnectionFailed,     // the line to the relay went (Info says why); the call is over
  ListeningFailed,      // the address could not be joined (Info says why)
};

struct CallEvent {
  CallEventType Type = CallEventType::ConnectionFailed;
  ConnectionId Peer = kLocalPeer;
  std::string Text;  // Message
  std::vector<uint8_t> Bytes;  // DataMessage
  Frame VideoFrame;  // FrameUpdate
  std::string Info;  // the address, or why something failed
  // CallAccepted: the player the relay verified, and whether it only listens (a spectator).
  std::string PeerName;
  int64_t PeerId = 0;
  bool PeerListener = false;
};

class Call {
 public:
  virtual ~Call() = default;
  virtual void Configure(const MediaConfig& config) = 0;
  virtual const MediaConfig& Media() const = 0;
  virtual void Listen(const std::string& address) = 0;
  // To every peer the relay lets this one reach; false when not in a conference.
  virtual bool Send(const std::string& text) = 0;
  virtual bool Send(std::span<const uint8_t> bytes, bool reliable) = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool IsMute() const = 0;
  // Whether the relay counts this peer as a listener (no media either way).
  virtual bool Listener() const = 0;
  virtual void Update() = 0;
  virtual bool Dequeue(CallEvent& out) = 0;
  virtual void Dispose() = 0;
  // The peers' audio mixed, mono 48 kHz, for the speaker: fills `out`, silence where none is due.
  virtual void Playback(std::span<int16_t> out) = 0;
};

// Where a call's local media come from: the microphone and the camera, or a
// generated tone and a test pattern where there are none.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // One 20 ms frame (960 samples, mono 48 kHz) when one is ready.
  virtual bool Read(std::span<int16_t> frame) = 0;
};
class VideoSource {
 public:
  virtual ~VideoSource() = default;
  // The next frame when one is due, in the asked size where the device can.
  virtual bool Read(const MediaConfig& config, Frame& out) = 0;
};

inline constexpr int kSampleRate = 48000;
inline constexpr size_t kFrameSamples = 960;  // 20 ms

class CallFactory {
 public:
  virtual ~CallFactory() = default;
  virtual std::unique_ptr<Call> CreateCall(const NetConfig& config) = 0;
  virtual std::vector<std::string> VideoDevices() const = 0;
  virtual std::string DefaultVideoDevice() const = 0;
};

struct MediaSources {
  std::function<std::unique_ptr<AudioSource>()> Audio;
  std::function<std::unique_ptr<VideoSource>(const std::string& device)> Video;
  std::vector<std::string> VideoDevices;
};

// Calls through the signalling relay over WebSocket; `transports` replaces the
// WebSocket (tests), `media` the microphone and camera.
std::unique_ptr<CallFactory> MakeRelayCallFactory(MediaSources media,
                                                  std::function<std::unique_ptr<rooms::Transport>()> transports = {});

}  // namespace rtc
