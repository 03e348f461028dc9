#pragma once

// WAV (PCM) and MP3 files as the sound tags carry them: the format byte's fields, the sample count
// and the data; MP3 data as its frames, with the samples of each (for stream blocks cut per frame).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lmvc {

// The format numbers of a sound's format byte (bits 4-7).
inline constexpr std::uint8_t kSoundUncompressedLittleEndian = 3;
inline constexpr std::uint8_t kSoundMp3 = 2;

struct SoundFrame {  // one MP3 frame
  std::size_t offset = 0;
  std::size_t length = 0;
  std::uint32_t samples = 0;
};

struct Sound {
  std::uint8_t format = 0;
  std::uint32_t rate = 0;  // 5512, 11025, 22050 or 44100
  bool sixteenBit = false;
  bool stereo = false;
  std::uint32_t sampleCount = 0;  // per channel, at the sound's rate
  std::vector<std::uint8_t> data;  // PCM samples, or the MP3 frames without tags
  std::vector<SoundFrame> frames;  // MP3 only, offsets into `data`
  std::size_t bytesPerSample = 0;  // PCM: bytes of one sample of all channels

  // The format byte: format, rate code, sample size, channels.
  [[nodiscard]] std::uint8_t formatByte() const;
};

// A ComposeError names `name` for a file that is neither a PCM WAV nor an MP3 of a rate the
// format can hold.
[[nodiscard]] Sound readSound(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace lmvc
