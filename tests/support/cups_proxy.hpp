// A print server that misbehaves on purpose: cups_proxy.py beside this file,
// in front of a private server, on a port of 127.0.0.1 of its own. It stalls
// or cuts the connection that carries a chosen request; every other
// connection passes through unharmed. Stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace tolv::testing {

// IPP operations, as the proxy is told which one to strike.
inline constexpr int kCreateJob = 5;
inline constexpr int kSendDocument = 6;

class CupsProxy {
 public:
  enum class Fault { kStall, kCut, kNone };
  // Why no proxy can run here (no python3), or empty when one can.
  static std::string WhyUnavailable();

  // In front of the server listening on `upstreamSocket`. With kNone the
  // proxy passes everything: the server as reached over the network.
  // `operation` 0 strikes every request (a server that never answers).
  CupsProxy(const std::string& upstreamSocket, Fault fault, int operation);
  ~CupsProxy();
  CupsProxy(const CupsProxy&) = delete;
  CupsProxy& operator=(const CupsProxy&) = delete;

  bool Running() const { return port_ > 0; }
  // The value of CUPS_SERVER that reaches the server through the proxy.
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace tolv::testing
