// Looks the client library's functions up by name in the loaded library; the
// types come from the library's own header, so a mismatch fails to compile.
#include "platform/cups_library.hpp"

#include <dlfcn.h>

#include "platform/library_symbols.hpp"

namespace tolv {

std::optional<CupsLibrary> LoadCupsLibrary(const char* soname) {
  // Never closed again: the library keeps per-thread clean-up code.
  // RTLD_LOCAL keeps its names out of the way of every other library.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  CupsLibrary cups{};
#define TOLV_CUPS_FIND(name) FindLibraryFunction(handle, #name, cups.name)
  const bool complete =
      TOLV_CUPS_FIND(cupsSetServer) && TOLV_CUPS_FIND(cupsServer) && TOLV_CUPS_FIND(ippPort) &&
      TOLV_CUPS_FIND(cupsEncryption) && TOLV_CUPS_FIND(httpConnect2) && TOLV_CUPS_FIND(httpSetTimeout) &&
      TOLV_CUPS_FIND(httpError) && TOLV_CUPS_FIND(httpClose) && TOLV_CUPS_FIND(cupsGetNamedDest) &&
      TOLV_CUPS_FIND(cupsGetOption) && TOLV_CUPS_FIND(cupsFreeDests) && TOLV_CUPS_FIND(cupsCopyDestInfo) &&
      TOLV_CUPS_FIND(cupsFreeDestInfo) && TOLV_CUPS_FIND(cupsCreateDestJob) &&
      TOLV_CUPS_FIND(cupsStartDestDocument) && TOLV_CUPS_FIND(cupsWriteRequestData) &&
      TOLV_CUPS_FIND(cupsGetResponse) && TOLV_CUPS_FIND(cupsCancelDestJob) && TOLV_CUPS_FIND(ippNewRequest) &&
      TOLV_CUPS_FIND(ippAddString) && TOLV_CUPS_FIND(ippAddStrings) && TOLV_CUPS_FIND(cupsDoRequest) &&
      TOLV_CUPS_FIND(ippFindAttribute) && TOLV_CUPS_FIND(ippContainsString) && TOLV_CUPS_FIND(ippDelete) &&
      TOLV_CUPS_FIND(ippGetStatusCode) && TOLV_CUPS_FIND(cupsLastErrorString) &&
      TOLV_CUPS_FIND(cupsSetPasswordCB2);
#undef TOLV_CUPS_FIND
  if (!complete) {
    // Nothing of it has run but its initialisers: let it go again.
    dlclose(handle);
    return std::nullopt;
  }
  return cups;
}

const CupsLibrary* SystemCupsLibrary() {
  static const std::optional<CupsLibrary> cups = LoadCupsLibrary(kCupsSoname);
  return cups ? &*cups : nullptr;
}

}  // namespace tolv
