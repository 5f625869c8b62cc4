#pragma once
// Makes masters of our own for measurements: a working directory's Masters folder with
// masters M001, M002 ... of n sections each (pull table with titles, the section files and
// a master header with a title).
#include <cstddef>
#include <filesystem>
#include <string>

namespace tools {

// "DD SS NN": a section number of the 2004 form from a running count.
std::string SectionNumber(int i);

void MakeMasters(const std::filesystem::path& workDir, int masters, int sections);

// An XML-form section of about `bytes` bytes titled `title`: parts of twenty subparts, each
// with paragraphs, a section reference, entities, a tailoring block and highlighting. With
// submittals, part 1 opens with a SUBMITTALS article of that many items under SD headings.
std::string GeneratedXmlSection(const std::string& title, std::size_t bytes, int submittals = 0);

}  // namespace tools
