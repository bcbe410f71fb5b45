/*
 * Decodes an MP3 file to 16-bit samples with libmpg123: it configures a handle, opens the file,
 * asks for its format, then reads blocks until the decoder reports the end. A failure stops the
 * work and comes back as text in the result, next to whatever samples were decoded before it.
 */
#include "assets/DecodedSound.h"

#include <mpg123.h>

#include <memory>

namespace lumeno::test {
namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

}  // namespace

DecodedSound DecodedSound::decode(const std::string& path) {
  DecodedSound sound;
  // mpg123_init is idempotent and needed only by libmpg123 before 1.27.
  mpg123_init();
  int status = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &status));
  if (!handle) {
    sound.error = "mpg123_new failed";
    return sound;
  }
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // Clearing the accepted formats first leaves only signed 16-bit output, which the cast to
  // int16_t in the read loop depends on.
  mpg123_format_none(handle.get());
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
    mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
    sound.error = std::string("cannot open: ") + mpg123_strerror(handle.get());
    return sound;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // This call also takes the decoder's initial new-format notice, so one seen in the read loop
  // means a change midway.
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
    sound.error = std::string("no format: ") + mpg123_strerror(handle.get());
    return sound;
  }
  sound.sampleRate = static_cast<int>(rate);
  sound.channels = channels;
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    status = mpg123_read(handle.get(), buffer.data(), buffer.size(), &got);
    const auto* decoded = reinterpret_cast<const std::int16_t*>(buffer.data());
    // Append before looking at the status: the call that reports the end can still deliver bytes.
    sound.samples.insert(sound.samples.end(), decoded, decoded + got / sizeof(std::int16_t));
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEW_FORMAT) {
      sound.error = "the format changes inside the file";
      break;
    }
    if (status != MPG123_OK) {
      sound.error = std::string("decoding failed: ") + mpg123_plain_strerror(status);
      break;
    }
  }
  return sound;
}

}  // namespace lumeno::test
