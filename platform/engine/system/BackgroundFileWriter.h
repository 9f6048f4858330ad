// Replaces files whole (AtomicFile) on a background thread, so a save never waits on the disk
// in the frame. A newer copy of a file that is still waiting replaces the older one.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Submit and Flush from one thread (the main thread). The writer thread runs only while
// something waits to be written, so a process that forks between saves hands its child no
// thread in the middle of its work.
class BackgroundFileWriter {
 public:
  BackgroundFileWriter() = default;
  // Writes what still waits (failures then go unreported).
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Hands the file's new bytes (mode 0600) to the writer and returns at once. Failures of
  // earlier writes are logged here, on the caller's thread; the next copy is written anew.
  void Submit(std::filesystem::path file, std::string bytes);
  // Waits until everything handed in is on disk, and logs failures. True when every write
  // since the last Flush succeeded.
  bool Flush();

 private:
  void Run();
  void WaitUntilIdle();
  void ReportFailures();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::map<std::filesystem::path, std::string> pending_;
  std::vector<std::string> failures_;  // error lines of the writer thread, logged by the caller
  bool running_ = false;
  bool failedSinceFlush_ = false;
  std::thread thread_;
};

}  // namespace engine
