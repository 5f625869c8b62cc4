#pragma once
// A reference list: organizations, each with the reference identifiers of its
// publications and their titles. The document builds one from its Reference Article;
// the reference tools read the list files into the same model.
#include <string>
#include <vector>

namespace editor {

struct KEYRECORD {
    std::string key;
    std::string title;
};

struct ORGRECORD {
    std::string name;
    std::string abbreviation;
    std::vector<KEYRECORD> keys;
    // Appends a copy of the identifier and returns the stored one.
    KEYRECORD& AddKey(const KEYRECORD& record);
};

class QmRef {
public:
    // An empty list for the path (kept in lower case) with room for `reserve`
    // organizations.
    QmRef(const std::string& path, int reserve);
    const std::string& Path() const { return path_; }
    // Appends a copy of the organization and returns the stored one.
    ORGRECORD& AddOrganization(const ORGRECORD& record);
    // Sorts the organizations by name and each one's identifiers by key, both without case.
    void Sort();
    const std::vector<ORGRECORD>& Organizations() const { return organizations_; }

private:
    std::string path_;
    std::vector<ORGRECORD> organizations_;
};

}  // namespace editor
