// The sound library, loaded on the first sound rather than linked: a machine
// without it (a server, a container) still runs the program, and rings the
// terminal bell instead. Each entry is the library's own function of the
// same name.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace tolv {

struct AlsaLibrary {
  decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler;
  decltype(&::snd_pcm_open) snd_pcm_open;
  decltype(&::snd_pcm_close) snd_pcm_close;
  decltype(&::snd_pcm_set_params) snd_pcm_set_params;
  decltype(&::snd_pcm_get_params) snd_pcm_get_params;
  decltype(&::snd_pcm_sw_params_malloc) snd_pcm_sw_params_malloc;
  decltype(&::snd_pcm_sw_params_free) snd_pcm_sw_params_free;
  decltype(&::snd_pcm_sw_params_current) snd_pcm_sw_params_current;
  decltype(&::snd_pcm_sw_params_set_start_threshold) snd_pcm_sw_params_set_start_threshold;
  decltype(&::snd_pcm_sw_params) snd_pcm_sw_params;
  decltype(&::snd_pcm_drop) snd_pcm_drop;
  decltype(&::snd_pcm_prepare) snd_pcm_prepare;
  decltype(&::snd_pcm_writei) snd_pcm_writei;
  decltype(&::snd_pcm_wait) snd_pcm_wait;
  decltype(&::snd_pcm_recover) snd_pcm_recover;
};

// The soname of the sound library the program was built against.
inline constexpr const char* kAlsaSoname = "libasound.so.2";

// Loads the library `soname` and looks up every function of AlsaLibrary;
// nullopt when the library is missing or lacks one of them. A loaded library
// stays loaded for the life of the process, as its plugins and its error
// handler are process-wide.
std::optional<AlsaLibrary> LoadAlsaLibrary(const char* soname);

// The system's sound library, loaded by the first call (safe from any
// thread); nullptr when it cannot be loaded.
const AlsaLibrary* SystemAlsaLibrary();

}  // namespace tolv
