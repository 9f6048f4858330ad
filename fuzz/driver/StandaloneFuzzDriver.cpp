// Runs a fuzz target without libFuzzer: replays each seed, then bounded seeded mutations of them.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Links against a fuzz target that supplies this entry point, and drives it from main. Paths on
// the command line become in-memory seeds, each seed is run once unchanged, then mutated copies
// are run until the run count or the time limit is reached. Failures are not caught here: a target
// reports one by ending the process, so the closing line prints only when every run returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> ReadSeeds(const std::vector<std::string>& paths) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& p : paths) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.emplace_back(p);
    }
    // Directory order is unspecified, and the random picks in main go by index, so sorting keeps a
    // seed's index stable between runs.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  // One empty seed stands in when nothing was read, since main takes a remainder by the seed
  // count.
  if (seeds.empty()) seeds.emplace_back();
  return seeds;
}

// Applies one edit in place. Empty input can only grow, because the other edits need an existing
// byte to pick.
void Mutate(std::vector<uint8_t>& d, std::mt19937& rng) {
  const int kind = static_cast<int>(rng() % 5);
  if (d.empty() || kind == 0) {
    d.insert(d.begin() + (d.empty() ? 0 : rng() % (d.size() + 1)), static_cast<uint8_t>(rng()));
    return;
  }
  const size_t at = rng() % d.size();
  switch (kind) {
    case 1: d[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
    case 2: d[at] = static_cast<uint8_t>(rng()); break;
    // Cuts from the chosen byte onward; at 0 this leaves nothing, and a following edit inserts a
    // byte again.
    case 3: d.resize(at); break;
    default: {
      const size_t len = 1 + rng() % std::min<size_t>(16, d.size() - at);
      d.insert(d.begin() + at, d.begin() + at, d.begin() + at + len);
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  double seconds = 20;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::atol(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else paths.push_back(a);
  }
  const auto seeds = ReadSeeds(paths);
  for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  std::mt19937 rng(12345);
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (; done < runs; ++done) {
    // Checked between runs only, so a slow input is never interrupted, and replaying the seeds
    // does not count towards the limit.
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) break;
    auto d = seeds[rng() % seeds.size()];
    const int n = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < n; ++k) Mutate(d, rng);
    LLVMFuzzerTestOneInput(d.data(), d.size());
  }
  std::printf("fuzz: %zu seeds, %ld mutated runs, no crash\n", seeds.size(), done);
  return 0;
}
