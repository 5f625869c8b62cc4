#pragma once
// One software change request as a document of the system's own tagged markup: its text
// built from the request's fields, its names in the Comment Archive, and the reading of a
// saved document back into the fields. Typed texts are stored with "&", "<" and ">" as
// entities, so a typed tag cannot end an element early; reading decodes them.
#include <functional>
#include <string>

namespace Support {

enum RequestType : int { kEnhancement = 0, kProblemHere = 1, kProblemElsewhere = 2 };

// The request as the change request dialog holds it.
struct ChangeRequestFields {
    int requestType = kEnhancement;
    int category = 4;  // 1 to 3: master-text categories of older versions; 4 software
    std::string title, description, recommendation, steps;
    std::string name, company, address1, address2, city, state, zip, country, phone, fax, email;
    std::string os, version, installation, defaultDir;
};

// What the last document read carried, written again by the next save: its date, its
// reported-from line and its system information (as markup).
struct ChangeRequestReadBack {
    std::string date, reportedFrom, sysInfo;
};

// The system information of this computer: the system's name, the running version, the
// installation kind and the default working directory.
void FillThisComputer(ChangeRequestFields& fields);

// The system information subpart. For types 0 and 2 each empty item is asked for and left
// out, and a bare "3.0" version is asked to be completed (the answer replaces it).
std::string ColSysInfo(ChangeRequestFields& fields);

// The whole document (without its final CR LF), in the XML form when asked.
std::string ChangeRequestText(ChangeRequestFields& fields, const ChangeRequestReadBack& readBack, bool xml);

// The system information fields (and, for type 2, the request type) from a system
// information text; type 1 stands for an Enhancement heading.
void DisectInfo(const std::string& info, int type, ChangeRequestFields& fields,
                const std::function<void(int)>& typeChanged = {});

// Reads a document's text into the fields and the read-back state; a part the text lacks
// leaves its field as it was. typeChanged runs whenever the request type is chosen, as the
// dialog's type change does.
void Read1620(const std::string& text, ChangeRequestFields& fields, ChangeRequestReadBack& readBack,
              const std::function<void(int)>& typeChanged = {});

// The document's name: the trimmed title followed by ".tpl", unless it already ends so.
std::string ChangeRequestFileName(const std::string& title);
// The backup name: the name with its last three characters replaced by "BAK".
std::string ChangeRequestBackupName(const std::string& fileName);
// The first forbidden character of a title, '\0' for none.
char IllegalTitleChar(const std::string& title);
// The Comment Archive folder of the default working directory; empty without a template
// folder.
std::string CommentArchiveFolder();

// Writes the document atomically, the earlier version first copied to its backup name;
// false when it could not be written (the earlier version then stays whole).
bool WriteChangeRequest(const std::string& path, const std::string& text);

}  // namespace Support
