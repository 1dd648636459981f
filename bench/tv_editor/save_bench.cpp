// The durable save of a listing of 65,520 bytes (the longest the editor
// holds): the file editor's save as F2 makes it, replaced beside its backup
// or written in place (a listing with a second name), against the same
// bytes written to a temporary and renamed over the file without any fsync
// (what the save cost before it was durable).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/file_contents.h"
#include "support/scratch_folder.h"
#include "tv/editor/file_editor.h"

namespace tv {
namespace {

constexpr std::size_t kListingSize = 65520;

// A listing in a scratch folder of its own under the temporary folder (on
// the disk the program's users keep their listings on: fsync costs nothing
// on a tmpfs).
struct ListingToSave {
  ListingToSave() { ::test::WriteFile(path, std::string(kListingSize, 'x')); }
  ::test::ScratchFolder folder{"tv_save_bench"};
  std::string path = folder / "a.job";
};

// Arg 0: a listing with one name (replaced beside its backup); 1: with a
// second name (written in place after a copy as its backup).
void BM_DurableSave(benchmark::State& state) {
  ListingToSave listing;
  if (state.range(0) == 1) std::filesystem::create_hard_link(listing.path, listing.folder / "other.job");
  TFileEditor e(TRect(0, 0, 80, 23), nullptr, nullptr, nullptr, listing.path);
  if (e.BufLen != kListingSize) state.SkipWithError("load failed");
  e.setCurPtr(kListingSize / 2, false);  // both pieces around the gap are written
  for (auto _ : state) {
    e.modified = true;
    if (!e.saveFile()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_DurableSave)->Arg(0)->Arg(1)->UseRealTime();

void BM_WriteAndRenameWithoutSync(benchmark::State& state) {
  ListingToSave listing;
  const std::string bytes(kListingSize, 'y');
  const std::string temporary = listing.path + ".new";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0 ||
        ::rename(temporary.c_str(), listing.path.c_str()) != 0) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_WriteAndRenameWithoutSync)->UseRealTime();

}  // namespace
}  // namespace tv
