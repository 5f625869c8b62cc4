#pragma once
// Section files read ahead within one job. The project tables of contents read only the
// head of each section, and the section loop then loads the same files whole: while the
// job's budget lasts, the contents pass reads whole a file that the loop will load and keeps
// its bytes, and the loop's load takes them instead of opening the file a second time. The
// budget keeps a job's memory the same however many sections it has. The bytes are kept for
// the job only: another program's change made meanwhile is seen by the next job.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qmprep {

constexpr std::size_t kReadAheadBudget = 2 * 1024 * 1024;

// The files (Windows paths) the job will load whole: heads read from now on keep them.
// What was kept before is dropped.
void BeginReadAhead(const std::vector<std::string>& paths);

// Heads read from now on are read as they are; what is kept stays for the loads.
void StopReadingAhead();

// Drops everything kept.
void EndReadAhead();

// At most `limit` bytes of the file, as win::ReadFileBytes gives them; a file the job will
// load whole is read whole and kept when it fits in what is left of the budget.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t limit);

// The bytes kept of the file, given up by the store; none when it keeps none.
std::optional<std::string> TakeReadAhead(const std::string& path);

}  // namespace qmprep
