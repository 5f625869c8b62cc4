/*
 * Fills fixed templates with the caller's values, giving either tagged text to insert into a
 * document or list, or the wording of a message. The functions keep no state and do not depend on
 * each other. Values go in exactly as passed, without escaping or added spacing, so callers supply
 * the blanks and punctuation that join the pieces.
 */
#include "editor/view/reference_strings.h"

#include "libs/common/format.h"

namespace editor::view {

std::string RefTemplateText(RefTemplate kind, const std::string& organization, const std::string& key,
                            const std::string& title) {
    switch (kind) {
        case RefTemplate::Identifier:
            // The organization is not used for this kind.
            return qmcommon::Format("<RID>%s</RID><RTL>%s</RTL>\x14\x14", key, title);
        case RefTemplate::Reference:
            return qmcommon::Format("<REF><ORG>%s</ORG>\x14\x14<RID>%s</RID><RTL>%s</RTL>\x14\x14</REF>", organization,
                                    key, title);
        case RefTemplate::Subpart:
            // Leaves the switch for the return below, so that a value outside the enumeration also
            // gets the subpart text.
            break;
    }
    // The REF at the end of this text repeats the layout of the Reference case; a change to one
    // belongs in the other as well.
    return qmcommon::Format(
        "<SPT><TTL>1.1   REFERENCES</TTL>\x14<NTE>\x14<AST/>\x14<NPR>NOTE:  This paragraph lists the publications "
        "that the text of this guide specification cites. The text names each publication by its basic designation "
        "only; this paragraph lists them by organization, designation, date and title.\x14\x14When you add a RID "
        "outside the Section's Reference Article, use Check Reference in the Reference Wizard to place the reference "
        "in the Reference Article automatically.  Use Check Reference also to bring the issue dates up to "
        "date.\x14\x14When references are reconciled during the publish print process, references that the text "
        "does not use are removed from this section of the project specification automatically.</NPR>\x14<AST/>"
        "\x14</NTE>\x14<TXT>The publications listed below are part of this section to the extent the text refers to "
        "them.  The text refers to each publication by its basic designation only.</TXT>\x14\x14<REF><ORG>%s</ORG>"
        "\x14\x14<RID>%s</RID><RTL>%s</RTL>\x14\x14</REF></SPT>",
        organization, key, title);
}

// The pieces are joined without separators: "the Master Reference List (", "X" and ")." give "This
// Reference is not in the Master Reference List (X)."
std::string RefString202(const std::string& a, const std::string& b, const std::string& c) {
    return qmcommon::Format("This Reference is not in %s%s%s", a, b, c);
}

std::string RefString205(const char* action, const char* where, const char* what, const char* whose) {
    return qmcommon::Format("Could not %s Reference information %s this %s.  Please check %s for correct tagging.",
                            action, where, what, whose);
}

// `more` follows the last full stop directly and must bring its own leading space or line break.
std::string RefString206(const char* what, const char* more) {
    return qmcommon::Format(
        "%s\n\nPlease review these changes to ensure that they are correct, as slight Reference variations can cause "
        "duplicate or erroneous entries.%s",
        what, more);
}

std::string RefString213(const std::string& path, const char* why, const char* shown) {
    return qmcommon::Format("The file %s cannot be updated.%s%s", path, why, shown);
}

}  // namespace editor::view
