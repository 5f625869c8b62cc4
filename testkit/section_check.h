#pragma once
// Checks of a rewritten section file against the file it was made from: the XML form
// well-formed as xmllint reads it, the tags, text runs and line-break markers that the
// command does not name unchanged, and the file's last line end kept.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// True when "<?xml version=" stands within the first 35 bytes, as the system tells the forms.
bool IsXmlForm(std::string_view text);

// Empty when xmllint reads the file as well-formed XML, else its messages.
std::string XmlFaults(const std::filesystem::path& file);

// What a command is expected to change in a section, taken out of both texts before they
// are compared (the identity for a command that changes nothing of the text).
using Unnamed = std::function<std::string(std::string_view)>;

// The section from its root tag on, as items: each tag ("<BRK/>" among them), each text
// run, each line-break marker byte; the line ends (CR LF) stay in their runs.
std::vector<std::string> SectionItems(std::string_view text);

// The bytes behind the last "</SEC>" (the file's closing line end).
std::string Tail(std::string_view text);

// Empty when `after` keeps every item of `before` once `unnamed` has taken out what the
// command changes, and ends as `before` ends; else the first difference, readable.
std::string SectionDifference(std::string_view before, std::string_view after, const Unnamed& unnamed = {});

// Empty when the two texts, one section in its two forms, hold the same items once each is
// read without its form's spelling: the root tag bare, "<BRK/>" as the marker byte, entity
// references as their characters, attribute values unquoted, empty elements and entity
// tags without their "/" and "&", the no-break spaces of the XML form as blanks; and both
// end alike. Else the first difference, readable.
std::string FormDifference(std::string_view sgml, std::string_view xml);

// The sixteen demonstration sections each saved by the editor in the form it is not in (its
// Save to XML/SGML test holds them), for the commands checked on both forms.
std::filesystem::path DemoSectionsInTheOtherForm();

// Takes out every block from `open` up to and including `close` (and the breaks and line
// ends that follow the block directly).
std::string WithoutBlocks(std::string_view text, std::string_view open, std::string_view close);

}  // namespace testkit
