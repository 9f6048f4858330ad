// One writer thread per run of waiting files; it never logs (log listeners belong to the main
// thread), it hands its error lines back.
#include "engine/system/BackgroundFileWriter.h"

#include <utility>

#include "engine/system/AtomicFile.h"
#include "engine/system/Debug.h"

namespace engine {

// At exit the log may be gone already: wait for the writes, say nothing.
BackgroundFileWriter::~BackgroundFileWriter() { WaitUntilIdle(); }

void BackgroundFileWriter::Submit(std::filesystem::path file, std::string bytes) {
  ReportFailures();
  std::unique_lock<std::mutex> lock(mutex_);
  pending_[std::move(file)] = std::move(bytes);
  if (running_) return;  // the running thread takes it after its current write
  running_ = true;
  lock.unlock();
  if (thread_.joinable()) thread_.join();  // a run that has ended
  thread_ = std::thread([this] { Run(); });
}

void BackgroundFileWriter::WaitUntilIdle() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
  }
  if (thread_.joinable()) thread_.join();
}

bool BackgroundFileWriter::Flush() {
  WaitUntilIdle();
  ReportFailures();
  std::lock_guard<std::mutex> lock(mutex_);
  const bool ok = !failedSinceFlush_;
  failedSinceFlush_ = false;
  return ok;
}

void BackgroundFileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!pending_.empty()) {
    std::map<std::filesystem::path, std::string> batch;
    batch.swap(pending_);
    lock.unlock();
    std::vector<std::string> errors;
    for (const auto& [file, bytes] : batch) {
      if (auto error = AtomicFile::Replace(file, bytes)) errors.push_back(std::move(*error));
    }
    lock.lock();
    if (!errors.empty()) failedSinceFlush_ = true;
    for (std::string& error : errors) failures_.push_back(std::move(error));
  }
  running_ = false;
  idle_.notify_all();
}

void BackgroundFileWriter::ReportFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failures.swap(failures_);
  }
  for (const std::string& line : failures) Debug::LogError(line + "; the previous file is kept");
}

}  // namespace engine
