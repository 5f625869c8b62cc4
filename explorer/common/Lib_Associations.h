#pragma once
// The file-type associations of the system's files with the editor: the registry keys of
// the Windows shell, and on this desktop a shared-mime-info package and the editor's
// desktop entry for the current user. An extension that already has an association is
// left alone unless the caller forces the write.
#include <string>

namespace Tools {

// Writes the ".sec" association and, as chosen, those of the print files, templates,
// reports (".rpt", ".toc", ".scp") and references; true when ".sec" was written, else the
// warning "Unable to associate Quillmark files with Quillmark Editor. ..." is shown.
bool QMCreateFileAssoc(bool force, bool printFiles, bool templates, bool reports, bool references);

// Writes one association (extension with its dot, type name such as "Section", the editor's
// file name); true when an entry of it was written. Without force an extension that already
// has an association is not touched.
bool CheckAndWriteAssoc(const std::string& ext, const std::string& typeName, const std::string& editor, bool force);

}  // namespace Tools
