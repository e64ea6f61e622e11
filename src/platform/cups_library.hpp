// The printing system's client library, loaded when the printer is first
// used rather than at start-up: it brings some thirty libraries of its own
// (TLS, Kerberos, service discovery) that a session which never prints should
// not pay for. Each entry is the library's own function of the same name.
#pragma once

#include <cups/cups.h>

#include <optional>

namespace tolv {

struct CupsLibrary {
  decltype(&::cupsSetServer) cupsSetServer;
  decltype(&::cupsServer) cupsServer;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpError) httpError;
  decltype(&::httpClose) httpClose;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsGetResponse) cupsGetResponse;
  decltype(&::cupsCancelDestJob) cupsCancelDestJob;
  decltype(&::ippNewRequest) ippNewRequest;
  decltype(&::ippAddString) ippAddString;
  decltype(&::ippAddStrings) ippAddStrings;
  decltype(&::cupsDoRequest) cupsDoRequest;
  decltype(&::ippFindAttribute) ippFindAttribute;
  decltype(&::ippContainsString) ippContainsString;
  decltype(&::ippDelete) ippDelete;
  decltype(&::ippGetStatusCode) ippGetStatusCode;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
};

// The soname of the client library the program was built against.
inline constexpr const char* kCupsSoname = "libcups.so.2";

// Loads the library `soname` and looks up every function of CupsLibrary;
// nullopt when the library is missing or lacks one of them. A loaded library
// stays loaded for the life of the process: it keeps per-thread state whose
// clean-up code must outlive every thread.
std::optional<CupsLibrary> LoadCupsLibrary(const char* soname);

// The system's client library, loaded by the first call (safe from any
// thread); nullptr when it cannot be loaded, which the printer treats as a
// printing system that is not there.
const CupsLibrary* SystemCupsLibrary();

}  // namespace tolv
