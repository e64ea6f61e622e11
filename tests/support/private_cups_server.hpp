// A private printing server owned by one test: set up and started through
// cups_private.sh beside this file, stopped and removed when the object goes.
// While it lives, the process's environment points every client at it (and
// at a fresh home, so no user's printer options interfere).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace tolv::testing {

class PrivateCupsServer {
 public:
  // Why no server can be started here (the scheduler or the client tools are
  // not installed), or nullopt when one can.
  static std::optional<std::string> WhyUnavailable();

  // Why the queue "pdf" on the generic PDF driver cannot be added here (the
  // filters or the PDF tools are not installed), or nullopt when it can.
  static std::optional<std::string> WhyNoPdfQueue();

  struct Options {
    // Creating a job asks a client that does not prove who it is through the
    // socket (one over TCP) for a password.
    bool passwordForJobs = false;
  };

  // Starts the server with its default raw queue; Running() says whether it worked.
  explicit PrivateCupsServer(Options options);
  PrivateCupsServer() : PrivateCupsServer(Options{}) {}
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // Stops the scheduler at once (the queue's jobs stay on disk).
  void Stop();
  // Runs `cups_private.sh printer DIR <how>`; true when it succeeded.
  bool SetPrinter(const std::string& how);
  // Adds the queue "pdf", which renders its jobs into PDF; true when it worked.
  bool AddPdfQueue();
  // The bytes of job number `job` once the backend has kept it whole, or
  // nullopt when it has not arrived within `patience`.
  std::optional<std::string> WaitForJob(int job,
                                        std::chrono::milliseconds patience = std::chrono::seconds(10));
  // How many jobs have arrived so far.
  int JobsArrived() const;
  // The jobs the server still holds to print (pending, held or printing),
  // as lpstat lists them; empty when there are none.
  std::string JobsNotCompleted() const;
  // The server's socket, the value of CUPS_SERVER that reaches it.
  std::string Socket() const { return dir_ + "/run/cups.sock"; }
  // Where job number `job` arrives, and the format it was sent in
  // ("application/vnd.cups-raw" for a raw job), once it has arrived.
  std::string JobPath(int job) const;
  std::string JobType(int job) const;
  const std::string& Directory() const { return dir_; }

 private:
  // Runs `cups_private.sh <command> DIR <arguments>`; true when it succeeded.
  bool Script(const std::string& command, const std::string& arguments = {}) const;
  void SetEnvironment(const char* name, const char* value);

  std::string dir_;
  pid_t pid_ = -1;
  std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

}  // namespace tolv::testing
