#pragma once
// Reference lists of our own for measurements, and the stress rounds of the reference
// list cache shared by its test and its benchmark.
#include <string>
#include <vector>

namespace tools {

// A reference list in the XML form with `identifiers` identifiers spread over
// organizations of 40 each, with tags, entities and line breaks inside the texts.
std::string GeneratedReferenceList(int identifiers, int seed);

struct StressOutcome {
    int rounds = 0;
    std::string mismatch;  // empty when every list equalled its one-at-a-time dump
};

// Rounds until `seconds` have passed and at least `minRounds` ran: a cache preloads the
// lists (Windows paths), is asked for them with and without waiting, reloads one, opens
// and closes the section documents (Windows paths) whose own lists it hands out, checks
// every list against its dump read alone, and is destroyed while a second preload of
// each list still runs. The editor's bindings and settings must be in place.
StressOutcome RunReferenceListStress(const std::vector<std::string>& lists, const std::vector<std::string>& documents,
                                     double seconds, int minRounds);

}  // namespace tools
