// Temporary file in the target's own folder, so the final rename stays on one file system and
// replaces the old file in one step.
#include "net/FileDownload.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "net/CurlTransfer.h"

namespace net {
namespace {

// Streams a response body into a temporary file and moves it over the target once the answer is a
// 2xx and the file has been written and closed without error. Run gives CurlTransfer::Perform a
// sink that writes each piece as it arrives, so a large body is not gathered in memory. The order
// afterwards matters: close, settle the result, then rename or remove.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// With a salt of 77, "data/a.bin" gives "data/.a.bin.part-77-0", then "-1" for the next call. The
// counter keeps this process's downloads apart, the salt those of different processes.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return target.parent_path() / ("." + target.filename().string() + ".part-" +
                                 std::to_string(salt) + "-" + std::to_string(counter++));
}

HttpResponse FileFailure(std::string error) {
  HttpResponse r;
  r.result = HttpResult::FileError;
  r.error = std::move(error);
  return r;
}

}  // namespace

HttpResponse FileDownload::Run(const HttpRequest& request, const std::filesystem::path& target,
                               std::stop_token stop) {
  if (target.empty() || !target.has_filename()) return FileFailure("Invalid download target");
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return FileFailure("Cannot create folder: " + ec.message());
  }

  const std::filesystem::path temp = TempPathFor(target);
  // "x": never reuse a file someone else left under that name.
  FilePtr file(std::fopen(temp.c_str(), "wbx"));
  if (!file) return FileFailure("Cannot create temporary file");

  bool writeFailed = false;
  const CurlTransfer::BodySink sink = [&](std::string_view chunk) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
      writeFailed = true;
      return false;
    }
    return true;
  };
  HttpResponse response = CurlTransfer::Perform(request, stop, sink);

  // fclose flushes the last buffered bytes, so a full disk may show up only here. release() keeps
  // the unique_ptr from closing the file a second time.
  const bool closed = std::fclose(file.release()) == 0;
  if (writeFailed || (response.Ok() && !closed)) {
    response.result = HttpResult::FileError;
    response.error = "Cannot write file";
  }
  if (response.Ok()) {
    std::filesystem::rename(temp, target, ec);
    if (ec) response = FileFailure("Cannot replace file: " + ec.message());
  }
  if (!response.Ok()) std::filesystem::remove(temp, ec);
  response.body.clear();
  return response;
}

}  // namespace net
