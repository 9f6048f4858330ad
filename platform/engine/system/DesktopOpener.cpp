// posix_spawnp of the opener; a detached thread reaps it, so a slow browser holds nothing up.
#include "engine/system/DesktopOpener.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/system/Debug.h"

// Checks an address, copies the program name under its mutex and spawns the program with the
// address as a separate argument. The child gets this process's environment, and a detached thread
// waits for it so that no zombie remains. The result of Open therefore tells whether the program
// started, not how it ended.
extern char** environ;

namespace engine {
namespace {

std::mutex& ProgramMutex() {
  static std::mutex m;
  return m;
}

std::string& Program() {
  static std::string program(DesktopOpener::kDefaultProgram);
  return program;
}

}  // namespace

bool DesktopOpener::IsOpenable(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // The match is case-sensitive, and the scheme alone is not enough.
  if (!url.starts_with(kScheme) || url.size() == kScheme.size()) return false;
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

void DesktopOpener::SetProgram(std::string program) {
  std::lock_guard<std::mutex> lock(ProgramMutex());
  Program() = std::move(program);
}

bool DesktopOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Debug::LogWarning("DesktopOpener: not opened (only https addresses open here): " + std::string(url));
    return false;
  }
  std::string program;
  {
    std::lock_guard<std::mutex> lock(ProgramMutex());
    // Copied so the lock isn't held while spawning.
    program = Program();
  }
  std::string address(url);
  std::vector<char*> argv{program.data(), address.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    // posix_spawnp returns the error number instead of setting errno.
    Debug::LogError("DesktopOpener: cannot start " + program + ": " + std::strerror(spawned));
    return false;
  }
  Debug::Log("DesktopOpener: opening " + address + " with " + program);
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR starts it again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
