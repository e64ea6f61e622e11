// Looks the sound library's functions up by name in the loaded library; the
// types come from the library's own header, so a mismatch fails to compile.
#include "platform/alsa_library.hpp"

#include <dlfcn.h>

#include "platform/library_symbols.hpp"

namespace tolv {

std::optional<AlsaLibrary> LoadAlsaLibrary(const char* soname) {
  // RTLD_LOCAL keeps its names out of the way of every other library; its
  // own plugins find them through it.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  AlsaLibrary alsa{};
#define TOLV_ALSA_FIND(name) FindLibraryFunction(handle, #name, alsa.name)
  const bool complete = TOLV_ALSA_FIND(snd_lib_error_set_handler) && TOLV_ALSA_FIND(snd_pcm_open) &&
                        TOLV_ALSA_FIND(snd_pcm_close) && TOLV_ALSA_FIND(snd_pcm_set_params) &&
                        TOLV_ALSA_FIND(snd_pcm_get_params) && TOLV_ALSA_FIND(snd_pcm_sw_params_malloc) &&
                        TOLV_ALSA_FIND(snd_pcm_sw_params_free) && TOLV_ALSA_FIND(snd_pcm_sw_params_current) &&
                        TOLV_ALSA_FIND(snd_pcm_sw_params_set_start_threshold) &&
                        TOLV_ALSA_FIND(snd_pcm_sw_params) && TOLV_ALSA_FIND(snd_pcm_drop) &&
                        TOLV_ALSA_FIND(snd_pcm_prepare) && TOLV_ALSA_FIND(snd_pcm_writei) &&
                        TOLV_ALSA_FIND(snd_pcm_wait) && TOLV_ALSA_FIND(snd_pcm_recover);
#undef TOLV_ALSA_FIND
  if (!complete) {
    // Nothing of it has run but its initialisers: let it go again.
    dlclose(handle);
    return std::nullopt;
  }
  return alsa;
}

const AlsaLibrary* SystemAlsaLibrary() {
  static const std::optional<AlsaLibrary> alsa = LoadAlsaLibrary(kAlsaSoname);
  return alsa ? &*alsa : nullptr;
}

}  // namespace tolv
