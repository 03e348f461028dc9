/*
 * Reads WAV and MP3 data into a Sound: raw samples for WAV, whole frames with an index of them for
 * MP3. The entry point picks the reader by the RIFF/WAVE signature and afterwards applies the
 * sample-rate limits common to both. The WAV reader walks chunks and needs the format before the
 * data. The MP3 reader steps from frame to frame by computed length and does not search for the
 * next one, so stray bytes are an error. The format byte is derived from the same fields and
 * relies on the rate having been accepted.
 */
#include "tools/lmvc/compose/SoundFiles.h"

#include <cstring>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// Goes from the highest byte down: 44 AC 00 00 (hex) gives 44100. It does no bounds check of its
// own; callers make sure that `size` bytes, at most 4, exist at `at`.
std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

// The rate code of the format byte: 0 for 5.5 kHz up to 3 for 44 kHz; -1 for other rates.
int rateCode(std::uint32_t rate) {
  // An eighth of 44100 is 5512.5, so both neighbouring integers are accepted.
  switch (rate) {
    case 5512:
    case 5513:
      return 0;
    case 11025:
      return 1;
    case 22050:
      return 2;
    case 44100:
      return 3;
    default:
      return -1;
  }
}

Sound readWav(std::span<const std::uint8_t> file, const std::string& name) {
  Sound sound;
  sound.format = kSoundUncompressedLittleEndian;
  bool haveFormat = false;
  // Skips "RIFF", its size field and "WAVE", which readSound has already checked. The size field
  // itself is not used.
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::uint32_t size = le(file, at + 4, 4);
    // Written as a subtraction, which cannot wrap because the loop condition guarantees at + 8 <=
    // file.size().
    if (size > file.size() - at - 8) throw ComposeError(name, "a WAV chunk runs past the end of the file");
    const auto chunk = file.subspan(at + 8, size);
    if (std::memcmp(file.data() + at, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 15 of the chunk.
      if (size < 16) throw ComposeError(name, "the WAV format chunk is cut short");
      const std::uint32_t encoding = le(chunk, 0, 2);
      const std::uint32_t channels = le(chunk, 2, 2);
      const std::uint32_t bits = le(chunk, 14, 2);
      sound.rate = le(chunk, 4, 4);
      if (encoding != 1) throw ComposeError(name, "only PCM WAV files (encoding 1), not encoding " + std::to_string(encoding));
      if (channels != 1 && channels != 2) throw ComposeError(name, "a WAV file of 1 or 2 channels, not " + std::to_string(channels));
      if (bits != 8 && bits != 16) throw ComposeError(name, "8- or 16-bit samples, not " + std::to_string(bits));
      sound.stereo = channels == 2;
      sound.sixteenBit = bits == 16;
      // Covers all channels: 16-bit stereo takes 4 bytes, so sampleCount counts left and right
      // together as one sample.
      sound.bytesPerSample = channels * bits / 8;
      haveFormat = true;
    } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
      if (!haveFormat) throw ComposeError(name, "the WAV data chunk comes before its format");
      sound.data.assign(chunk.begin(), chunk.end());
    }
    // Chunks are padded to an even length that their size does not include: a size of 5 advances
    // by 14. If the pad byte is missing at the end of the file, the loop simply stops.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || sound.bytesPerSample == 0) throw ComposeError(name, "a WAV file without a format chunk");
  // Without a data chunk the data is empty, and the result is a sound of 0 samples.
  if (sound.data.size() % sound.bytesPerSample != 0) throw ComposeError(name, "the WAV data ends inside a sample");
  const std::size_t count = sound.data.size() / sound.bytesPerSample;
  if (count > UINT32_MAX) throw ComposeError(name, "more than 2^32 samples");
  sound.sampleCount = static_cast<std::uint32_t>(count);
  return sound;
}

// Values derived from one frame header; `length` counts the whole frame including its header, and
// 0 means that no usable header was found.
struct Mp3Header {
  std::size_t length = 0;
  std::uint32_t rate = 0;
  std::uint32_t samples = 0;
  bool stereo = false;
  std::size_t sideInfoEnd = 0;  // where an encoder's "Xing" or "Info" frame keeps its tag
};

// An MPEG audio layer III frame header at `at`, or length 0.
Mp3Header mp3Header(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return {};
  const int version = (b[at + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const int layer = (b[at + 1] >> 1) & 3;    // 1 layer III
  const int bitrateIndex = b[at + 2] >> 4;
  const int rateIndex = (b[at + 2] >> 2) & 3;
  // Refuses reserved values and also keeps the table lookups in range. Bitrate index 0 leaves the
  // bitrate open, so no frame length could be computed from it.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return {};
  static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  static const std::uint32_t kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  // MPEG-2 halves the base rate and MPEG-2.5 quarters it: 44100, 22050, 11025.
  const std::uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const std::uint32_t bitrate = static_cast<std::uint32_t>(kBitrates[mpeg1 ? 0 : 1][bitrateIndex]) * 1000;
  const std::uint32_t samples = mpeg1 ? 1152 : 576;
  const std::size_t padding = (b[at + 2] >> 1) & 1;
  const bool stereo = (b[at + 3] >> 6) != 3;
  const std::size_t sideInfo = mpeg1 ? (stereo ? 32 : 17) : (stereo ? 17 : 9);
  // At 128 kbit/s and 44100 Hz, 1152 / 8 * 128000 / 44100 gives 417 bytes, or 418 with padding.
  // Multiplying before dividing keeps the precision. The last value adds the 4 header bytes, so it
  // is 36 for MPEG-1 stereo.
  return {samples / 8 * bitrate / rate + padding, rate, samples, stereo, 4 + sideInfo};
}

Sound readMp3(std::span<const std::uint8_t> file, const std::string& name) {
  Sound sound;
  sound.format = kSoundMp3;
  sound.sixteenBit = true;
  std::size_t at = 0;
  // An ID3v2 tag: "ID3", version, flags, a 28-bit size in four 7-bit bytes.
  if (file.size() >= 10 && std::memcmp(file.data(), "ID3", 3) == 0) {
    // Seven bits count in each size byte: 0, 0, 2, 1 means 257, so frames start at byte 267. A
    // size beyond the end of the file skips the loop and ends in the "without frames" error.
    at = 10 + (std::size_t{file[6]} << 21 | std::size_t{file[7]} << 14 | std::size_t{file[8]} << 7 | file[9]);
  }
  std::uint64_t samples = 0;
  while (at < file.size()) {
    const Mp3Header header = mp3Header(file, at);
    if (header.length == 0) {
      // A trailing ID3v1 tag ends the frames; anything else is damage.
      if (file.size() - at == 128 && std::memcmp(file.data() + at, "TAG", 3) == 0) break;
      throw ComposeError(name, "no MP3 frame at byte " + std::to_string(at));
    }
    if (header.length > file.size() - at) throw ComposeError(name, "the MP3 frame at byte " + std::to_string(at) + " is cut short");
    // An encoder's information frame (its tag right after the side information) holds no sound.
    const std::size_t tagAt = at + header.sideInfoEnd;
    const bool infoFrame = tagAt + 4 <= file.size() && (std::memcmp(file.data() + tagAt, "Xing", 4) == 0 ||
                                                        std::memcmp(file.data() + tagAt, "Info", 4) == 0);
    // Only looked for before the first sound frame; later on, the same bytes are taken as sound.
    if (sound.frames.empty() && infoFrame) {
      at += header.length;
      continue;
    }
    // One format byte describes the whole sound, so rate and channels come from the first sound
    // frame.
    if (sound.frames.empty()) {
      sound.rate = header.rate;
      sound.stereo = header.stereo;
    } else if (header.rate != sound.rate) {
      throw ComposeError(name, "the MP3 frame at byte " + std::to_string(at) + " changes the sample rate");
    }
    // The offset is the data size before the frame is appended, so this must precede the insert:
    // two frames of 417 bytes get offsets 0 and 417.
    sound.frames.push_back({sound.data.size(), header.length, header.samples});
    sound.data.insert(sound.data.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                      file.begin() + static_cast<std::ptrdiff_t>(at + header.length));
    samples += header.samples;
    at += header.length;
  }
  if (sound.frames.empty()) throw ComposeError(name, "an MP3 file without frames");
  // The total is kept in 64 bits so that this test sees the true sum before it is narrowed.
  if (samples > UINT32_MAX) throw ComposeError(name, "more than 2^32 samples");
  sound.sampleCount = static_cast<std::uint32_t>(samples);
  return sound;
}

}  // namespace

std::uint8_t Sound::formatByte() const {
  // From the top: four bits of format, two of rate, one for 16-bit and one for stereo. At 44100
  // Hz, 16-bit stereo, the low half is 12 + 2 + 1 = 15. A rate code of -1 would overwrite the
  // format bits, which is why readSound refuses such rates.
  return static_cast<std::uint8_t>(format << 4 | rateCode(rate) << 2 | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0));
}

Sound readSound(std::span<const std::uint8_t> file, const std::string& name) {
  const bool wav = file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0;
  // Whatever is not a WAV file is tried as MP3, so unrelated data fails with "no MP3 frame at byte
  // 0".
  Sound sound = wav ? readWav(file, name) : readMp3(file, name);
  // MP3 frames at 48000 or 32000 Hz parse correctly but have no rate code, so they are refused
  // here.
  if (rateCode(sound.rate) < 0 || (sound.format == kSoundMp3 && sound.rate < 11025)) {
    throw ComposeError(name, "a sample rate of " + std::to_string(sound.rate) + " Hz (5512, 11025, 22050 or 44100; MP3 from 11025)");
  }
  return sound;
}

}  // namespace lmvc
