#pragma once
// The benchmark's anchor: one pango layout per line on cairo's PDF surface, kept apart
// from the layer's headers (glib has TRUE and FALSE of its own).
#include <filesystem>
#include <string>

bool RawPango(const std::filesystem::path& file, int pages, int lines, std::string (*lineText)(int, int));
