#include "platform/registry.h"
#include "platform/registry_batch.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/state.h"

namespace win {

namespace {

namespace fs = std::filesystem;

using KeyId = sqlite3_int64;
using Parts = std::vector<std::string>;

// The two hives are the first two rows of the key table.
constexpr KeyId kMachineHive = 1;
constexpr KeyId kUserHive = 2;

// Keys form a tree by parent id; ids are never reused, so a handle to a deleted key
// cannot come to name a newer one. Values keep their row id for their place in the
// list. Names and data are bytes (Windows-1252), stored as blobs.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name BLOB NOT NULL,
  fold BLOB NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS vals(
  seq INTEGER PRIMARY KEY,
  key INTEGER NOT NULL,
  name BLOB NOT NULL,
  fold BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, fold));
CREATE INDEX IF NOT EXISTS vals_by_key ON vals(key);
INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES
  (1, 0, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('HKEY_LOCAL_MACHINE' AS BLOB)),
  (2, 0, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('HKEY_CURRENT_USER' AS BLOB));
)";

constexpr int kBusyTimeoutMs = 10000;

// A failed SQLite call; Run turns it into ERROR_REGISTRY_IO_FAILED.
struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw DbError(sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// Switching a new database to WAL does not wait for a busy handler, so processes that
// open it together retry here within the busy timeout.
void SwitchToWal(sqlite3* db) {
    constexpr int kPauseMs = 5;
    int rc = SQLITE_BUSY;
    for (int waited = 0; waited < kBusyTimeoutMs; waited += kPauseMs) {
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_BUSY) break;
        sqlite3_sleep(kPauseMs);
    }
    Check(db, rc);
}

// Prepared statements are kept per SQL text for the connection they were made on, so
// each is compiled once; every use of them happens under the connection's lock. A text
// in use already (a nested query of the same text) gets a statement of its own.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};

struct StatementCache {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, CachedStatement> byText;
};

StatementCache& TheStatements();

// Finalizes the statements kept for a connection that is about to close.
void DropStatements(sqlite3* db) {
    StatementCache& cache = TheStatements();
    if (cache.db != db) return;
    for (auto& [text, entry] : cache.byText) sqlite3_finalize(entry.stmt);
    cache.byText.clear();
    cache.db = nullptr;
}

// One prepared statement, bound by position and stepped row by row.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db) {
        StatementCache& cache = TheStatements();
        if (cache.db != db) {
            DropStatements(cache.db);
            cache.db = db;
        }
        CachedStatement& entry = cache.byText[sql];
        if (entry.stmt != nullptr && !entry.inUse) {
            kept_ = &entry;
        } else {
            Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr));
            if (entry.stmt == nullptr) {
                entry.stmt = stmt_;
                kept_ = &entry;
            }
        }
        if (kept_ != nullptr) {
            kept_->inUse = true;
            stmt_ = kept_->stmt;
        }
    }
    ~Stmt() {
        if (kept_ == nullptr) {
            sqlite3_finalize(stmt_);
            return;
        }
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        kept_->inUse = false;
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(sqlite3_int64 v) {
        Check(db_, sqlite3_bind_int64(stmt_, ++bound_, v));
        return *this;
    }
    // An empty blob is bound through a non-null pointer, else it would become NULL.
    Stmt& BindBytes(std::string_view b) {
        const char* p = b.empty() ? "" : b.data();
        Check(db_, sqlite3_bind_blob(stmt_, ++bound_, p, static_cast<int>(b.size()), SQLITE_TRANSIENT));
        return *this;
    }
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DbError(sqlite3_errmsg(db_));
    }
    sqlite3_int64 Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Bytes(int col) const {
        const void* p = sqlite3_column_blob(stmt_, col);
        int n = sqlite3_column_bytes(stmt_, col);
        return p == nullptr ? std::string() : std::string(static_cast<const char*>(p), n);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    CachedStatement* kept_ = nullptr;
    int bound_ = 0;
};

// ---- the connection: one per process, opened on first use -------------------------

struct DbCloser {
    void operator()(sqlite3* db) const {
        DropStatements(db);
        sqlite3_close_v2(db);
    }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct Connection {
    std::mutex mutex;
    StatementCache statements;  // before db, so that it outlives the database's closing
    DbPtr db;
    fs::path file;
    unsigned generation = 0;  // counts database files, so handles into an older one go stale
    // Moves on with every change this process commits, every change of another process seen
    // through the database's data version, and every new connection (see RegChangeCount).
    unsigned long long changes = 0;
    sqlite3_int64 dataVersion = -1;
};

Connection& TheConnection() {
    static Connection c;
    return c;
}

StatementCache& TheStatements() { return TheConnection().statements; }

DbPtr OpenDatabase(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) throw DbError(raw ? sqlite3_errmsg(raw) : "cannot open registry");
    // WAL lets readers run beside one writer; the busy timeout makes writers of other
    // processes wait their turn instead of failing.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    SwitchToWal(raw);
    Exec(raw, "PRAGMA synchronous=NORMAL");
    Exec(raw, "BEGIN IMMEDIATE");
    Exec(raw, kSchema);
    Exec(raw, "COMMIT");
    return db;
}

// Opens the database the environment names now; a different file than before makes the
// handles into the earlier one stale.
void Connect(Connection& c) {
    fs::path file = ConfigHome() / "Quillmark" / "registry.db";
    c.db = OpenDatabase(file);
    if (file != c.file) ++c.generation;
    c.file = file;
    ++c.changes;
    c.dataVersion = -1;
}

// A sandbox that points XDG_CONFIG_HOME elsewhere gets a fresh connection.
const bool kRegistered = [] {
    RegisterStateReset([] {
        Connection& c = TheConnection();
        std::lock_guard lock(c.mutex);
        c.db.reset();
    });
    return true;
}();

// What an operation works with: the open database and its generation.
struct Ctx {
    sqlite3* db;
    unsigned generation;
};

enum class Mode { Read, Write };

// One transaction. A write takes the write lock at once (BEGIN IMMEDIATE) and, when it
// changed anything, passes the fault point "registry.write" before it commits, so a test
// can fail or kill it with its changes made but not committed.
class Transaction {
public:
    // The statements are kept prepared: every registry call runs one transaction.
    Transaction(sqlite3* db, Mode mode, unsigned long long& committed)
        : db_(db), mode_(mode), changesBefore_(sqlite3_total_changes(db)), committed_(committed) {
        Stmt(db, mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN").Step();
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    LONG Commit() {
        bool changed = sqlite3_total_changes(db_) != changesBefore_;
        if (mode_ == Mode::Write && changed && fault::Fire("registry.write"))
            return ERROR_REGISTRY_IO_FAILED;  // rolled back by the destructor
        Stmt(db_, "COMMIT").Step();
        open_ = false;
        if (changed) ++committed_;
        return ERROR_SUCCESS;
    }

private:
    sqlite3* db_;
    Mode mode_;
    int changesBefore_;
    unsigned long long& committed_;
    bool open_ = true;
};

// Runs one registry operation under the process's lock in its own transaction; the
// body's error code rolls it back, success commits it.
template <class Body>
LONG Run(Mode mode, Body&& body) {
    Connection& c = TheConnection();
    std::lock_guard lock(c.mutex);
    try {
        if (!c.db) Connect(c);
        Ctx ctx{c.db.get(), c.generation};
        Transaction tx(ctx.db, mode, c.changes);
        LONG rc = body(ctx);
        return rc == ERROR_SUCCESS ? tx.Commit() : rc;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception&) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// ---- keys --------------------------------------------------------------------------

struct OpenKey : HandleObject {
    OpenKey(KeyId i, DWORD a, unsigned g) : id(i), access(a), generation(g) {}
    KeyId id;
    DWORD access;
    unsigned generation;
};

// A key an operation starts from, with the access its handle grants.
struct Found {
    LONG error = ERROR_SUCCESS;
    KeyId id = 0;
    DWORD access = 0;
};

struct Root {
    HKEY handle;
    KeyId hive;
    const char* path;
};
constexpr Root kRoots[] = {
    {HKEY_CLASSES_ROOT, kUserHive, "Software\\Classes"},
    {HKEY_CURRENT_USER, kUserHive, ""},
    {HKEY_LOCAL_MACHINE, kMachineHive, ""},
};

const Root* FindRoot(HKEY key) {
    for (const Root& r : kRoots)
        if (r.handle == key) return &r;
    return nullptr;
}

// Access rights without security descriptors: what is asked for is granted, generic
// rights mapped to key rights.
DWORD Granted(DWORD samDesired) {
    constexpr DWORD kGenericExecute = 0x20000000, kGenericAll = 0x10000000;
    constexpr std::pair<DWORD, DWORD> kGeneric[] = {
        {GENERIC_READ, KEY_READ},      {GENERIC_WRITE, KEY_WRITE},        {kGenericExecute, KEY_EXECUTE},
        {kGenericAll, KEY_ALL_ACCESS}, {MAXIMUM_ALLOWED, KEY_ALL_ACCESS},
    };
    DWORD out = samDesired & KEY_ALL_ACCESS;
    for (auto [generic, rights] : kGeneric)
        if ((samDesired & generic) != 0) out |= rights;
    return out;
}

// A key path split at backslashes; empty parts are skipped, a leading backslash is
// refused as NT refuses it. A null path is the key itself.
std::optional<Parts> SplitPath(const char* path) {
    Parts parts;
    if (path == nullptr) return parts;
    if (path[0] == '\\') return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t cut = rest.find('\\');
        std::string_view part = rest.substr(0, cut);
        if (!part.empty()) parts.emplace_back(part);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return parts;
}

std::optional<KeyId> FindChild(sqlite3* db, KeyId parent, std::string_view name) {
    Stmt s(db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    s.Bind(parent).BindBytes(FoldCase(name));
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

KeyId CreateChild(sqlite3* db, KeyId parent, std::string_view name) {
    Stmt s(db, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
    s.Bind(parent).BindBytes(name).BindBytes(FoldCase(name));
    s.Step();
    return sqlite3_last_insert_rowid(db);
}

bool KeyExists(sqlite3* db, KeyId id) {
    Stmt s(db, "SELECT 1 FROM keys WHERE id = ?");
    s.Bind(id);
    return s.Step();
}

// How far a path leads down from a key through keys that exist.
struct Reached {
    KeyId id;
    std::size_t depth;
};

Reached Follow(sqlite3* db, KeyId from, const Parts& parts) {
    Reached r{from, 0};
    for (; r.depth < parts.size(); ++r.depth) {
        std::optional<KeyId> child = FindChild(db, r.id, parts[r.depth]);
        if (!child) break;
        r.id = *child;
    }
    return r;
}

// Creates the parts of the path below what exists; true when it created any.
bool CreateRest(sqlite3* db, Reached& r, const Parts& parts) {
    bool created = r.depth < parts.size();
    for (; r.depth < parts.size(); ++r.depth) r.id = CreateChild(db, r.id, parts[r.depth]);
    return created;
}

// The key behind a handle: a predefined root (HKEY_CLASSES_ROOT's key is made when a
// write needs it), or an open key that must still exist.
Found Resolve(const Ctx& ctx, HKEY key, Mode mode) {
    if (const Root* root = FindRoot(key)) {
        Parts parts = *SplitPath(root->path);
        Reached r = Follow(ctx.db, root->hive, parts);
        if (mode == Mode::Write) CreateRest(ctx.db, r, parts);
        if (r.depth < parts.size()) return {ERROR_FILE_NOT_FOUND};
        return {ERROR_SUCCESS, r.id, KEY_ALL_ACCESS};
    }
    auto open = FindHandleAs<OpenKey>(HandleKind::RegKey, key);
    if (!open || open->generation != ctx.generation) return {ERROR_INVALID_HANDLE};
    if (!KeyExists(ctx.db, open->id)) return {ERROR_KEY_DELETED};
    return {ERROR_SUCCESS, open->id, open->access};
}

// Resolves the handle and checks that it grants `right`.
Found ResolveFor(const Ctx& ctx, HKEY key, Mode mode, DWORD right) {
    Found f = Resolve(ctx, key, mode);
    if (f.error == ERROR_SUCCESS && (f.access & right) != right) f.error = ERROR_ACCESS_DENIED;
    return f;
}

// The key a path names below a handle, for opening or deleting it.
Found ResolvePath(const Ctx& ctx, HKEY key, const Parts& parts) {
    Found f = Resolve(ctx, key, Mode::Read);
    if (f.error != ERROR_SUCCESS) return f;
    Reached r = Follow(ctx.db, f.id, parts);
    if (r.depth < parts.size()) return {ERROR_FILE_NOT_FOUND};
    f.id = r.id;
    return f;
}

// ---- values ------------------------------------------------------------------------

struct Value {
    std::string name;
    DWORD type;
    std::string data;
};

Value ValueFromRow(const Stmt& s) { return {s.Bytes(0), static_cast<DWORD>(s.Int(1)), s.Bytes(2)}; }

std::optional<Value> FindValue(sqlite3* db, KeyId key, std::string_view name) {
    Stmt s(db, "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
    s.Bind(key).BindBytes(FoldCase(name));
    if (!s.Step()) return std::nullopt;
    return ValueFromRow(s);
}

std::optional<Value> ValueAt(sqlite3* db, KeyId key, DWORD index) {
    Stmt s(db, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq LIMIT 1 OFFSET ?");
    s.Bind(key).Bind(index);
    if (!s.Step()) return std::nullopt;
    return ValueFromRow(s);
}

// A new value goes to the end of the list; an existing one is updated in its row, so it
// keeps its place and the case of its name.
void StoreValue(sqlite3* db, KeyId key, std::string_view name, DWORD type, std::string_view data) {
    Stmt s(db,
           "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?) "
           "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    s.Bind(key).BindBytes(name).BindBytes(FoldCase(name)).Bind(type).BindBytes(data);
    s.Step();
}

bool EraseValue(sqlite3* db, KeyId key, std::string_view name) {
    Stmt s(db, "DELETE FROM vals WHERE key = ? AND fold = ?");
    s.Bind(key).BindBytes(FoldCase(name));
    s.Step();
    return sqlite3_changes(db) > 0;
}

std::optional<std::string> SubkeyAt(sqlite3* db, KeyId key, DWORD index) {
    Stmt s(db, "SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    s.Bind(key).Bind(index);
    if (!s.Step()) return std::nullopt;
    return s.Bytes(0);
}

bool HasSubkeys(sqlite3* db, KeyId key) {
    Stmt s(db, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
    s.Bind(key);
    return s.Step();
}

// Removes a key with everything below it.
void EraseTree(sqlite3* db, KeyId key) {
    constexpr const char* kTree =
        "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL "
        "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
    for (const char* del : {"DELETE FROM vals WHERE key IN tree", "DELETE FROM keys WHERE id IN tree"}) {
        Stmt s(db, (std::string(kTree) + del).c_str());
        s.Bind(key);
        s.Step();
    }
}

// ---- caller buffers ----------------------------------------------------------------

// Hands bytes to a caller's data buffer by the Windows size rules.
LONG CopyData(const std::string& bytes, BYTE* data, DWORD* cbData) {
    if (cbData == nullptr) return ERROR_SUCCESS;
    DWORD room = *cbData;
    *cbData = static_cast<DWORD>(bytes.size());
    if (data == nullptr) return ERROR_SUCCESS;
    if (bytes.size() > room) return ERROR_MORE_DATA;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

// Hands a name to a caller's buffer of `*cch` characters; `*cch` gets its length.
LONG CopyName(const std::string& name, char* buffer, DWORD* cch) {
    if (name.size() >= *cch) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *cch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

void Put(DWORD* out, sqlite3_int64 v) {
    if (out != nullptr) *out = static_cast<DWORD>(v);
}

std::string_view NameOf(const char* name) { return name == nullptr ? "" : name; }

// Opens or creates the key a path names; `*result` and `*created` are set on success.
LONG OpenPath(HKEY key, const char* subKey, DWORD samDesired, bool create, HKEY* result, bool* created) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::optional<Parts> parts = SplitPath(subKey);
    if (!parts) return ERROR_BAD_PATHNAME;
    KeyId id = 0;
    unsigned generation = 0;
    LONG rc = Run(create ? Mode::Write : Mode::Read, [&](const Ctx& ctx) -> LONG {
        Found f = Resolve(ctx, key, create ? Mode::Write : Mode::Read);
        if (f.error != ERROR_SUCCESS) return f.error;
        Reached r = Follow(ctx.db, f.id, *parts);
        if (r.depth < parts->size() && !create) return ERROR_FILE_NOT_FOUND;
        if (r.depth < parts->size() && (f.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
        *created = CreateRest(ctx.db, r, *parts);
        id = r.id;
        generation = ctx.generation;
        return ERROR_SUCCESS;
    });
    if (rc == ERROR_SUCCESS)
        *result = AddHandle(HandleKind::RegKey, std::make_shared<OpenKey>(id, Granted(samDesired), generation));
    return rc;
}

// Deletes the key a path names, whole or only when it has no subkeys.
LONG DeletePath(HKEY key, const char* subKey, bool wholeTree) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    std::optional<Parts> parts = SplitPath(subKey);
    if (!parts) return ERROR_BAD_PATHNAME;
    if (parts->empty() && FindRoot(key) != nullptr) return ERROR_ACCESS_DENIED;  // a root stays
    return Run(Mode::Write, [&](const Ctx& ctx) -> LONG {
        Found f = ResolvePath(ctx, key, *parts);
        if (f.error != ERROR_SUCCESS) return f.error;
        if (f.id == kUserHive || f.id == kMachineHive) return ERROR_ACCESS_DENIED;
        if (!wholeTree && HasSubkeys(ctx.db, f.id)) return ERROR_ACCESS_DENIED;
        EraseTree(ctx.db, f.id);
        return ERROR_SUCCESS;
    });
}

}  // namespace

unsigned long long RegChangeCount() {
    Connection& c = TheConnection();
    std::lock_guard lock(c.mutex);
    try {
        if (!c.db) Connect(c);
        // The data version moves when another connection commits; this one's own commits are counted by Run.
        Stmt s(c.db.get(), "PRAGMA data_version");
        const sqlite3_int64 version = s.Step() ? s.Int(0) : -1;
        if (version != c.dataVersion || version < 0) ++c.changes;
        c.dataVersion = version;
    } catch (const std::exception&) {
        ++c.changes;  // what cannot be read counts as changed, so nothing read before is kept
    }
    return c.changes;
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, DWORD samDesired, HKEY* result) {
    bool created = false;
    return OpenPath(key, subKey, samDesired, false, result, &created);
}

LONG RegOpenKey(HKEY key, const char* subKey, HKEY* result) {
    if (result != nullptr && (subKey == nullptr || *subKey == '\0')) {
        *result = key;
        return ERROR_SUCCESS;
    }
    return RegOpenKeyEx(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options, DWORD samDesired,
                    const void* security, HKEY* result, DWORD* disposition) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    bool created = false;
    LONG rc = OpenPath(key, subKey, samDesired, true, result, &created);
    if (rc == ERROR_SUCCESS && disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return rc;
}

LONG RegCreateKey(HKEY key, const char* subKey, HKEY* result) {
    if (result != nullptr && (subKey == nullptr || *subKey == '\0')) {
        *result = key;
        return ERROR_SUCCESS;
    }
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    if (FindRoot(key) != nullptr) return ERROR_SUCCESS;
    return RemoveHandle(HandleKind::RegKey, key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData) {
    if (reserved != nullptr || (data != nullptr && cbData == nullptr)) return ERROR_INVALID_PARAMETER;
    return Run(Mode::Read, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Read, KEY_QUERY_VALUE);
        if (f.error != ERROR_SUCCESS) return f.error;
        std::optional<Value> v = FindValue(ctx.db, f.id, NameOf(name));
        if (!v) return ERROR_FILE_NOT_FOUND;
        Put(type, v->type);
        return CopyData(v->data, data, cbData);
    });
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData) {
    if (data == nullptr && cbData != 0) return ERROR_NOACCESS;
    if (cbData > INT_MAX) return ERROR_INVALID_PARAMETER;
    std::string_view bytes(reinterpret_cast<const char*>(data), data == nullptr ? 0 : cbData);
    return Run(Mode::Write, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Write, KEY_SET_VALUE);
        if (f.error != ERROR_SUCCESS) return f.error;
        StoreValue(ctx.db, f.id, NameOf(name), type, bytes);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* cbData) {
    if (name == nullptr || cchName == nullptr || reserved != nullptr || (data != nullptr && cbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    return Run(Mode::Read, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Read, KEY_QUERY_VALUE);
        if (f.error != ERROR_SUCCESS) return f.error;
        std::optional<Value> v = ValueAt(ctx.db, f.id, index);
        if (!v) return ERROR_NO_MORE_ITEMS;
        if (LONG rc = CopyName(v->name, name, cchName); rc != ERROR_SUCCESS) return rc;
        Put(type, v->type);
        return CopyData(v->data, data, cbData);
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, char* keyClass, DWORD* cchClass,
                  FILETIME* lastWriteTime) {
    if (name == nullptr || cchName == nullptr || reserved != nullptr) return ERROR_INVALID_PARAMETER;
    return Run(Mode::Read, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Read, KEY_ENUMERATE_SUB_KEYS);
        if (f.error != ERROR_SUCCESS) return f.error;
        std::optional<std::string> sub = SubkeyAt(ctx.db, f.id, index);
        if (!sub) return ERROR_NO_MORE_ITEMS;
        if (LONG rc = CopyName(*sub, name, cchName); rc != ERROR_SUCCESS) return rc;
        if (keyClass != nullptr && cchClass != nullptr && *cchClass > 0) *keyClass = '\0';
        Put(cchClass, 0);
        if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKey(HKEY key, DWORD index, char* name, DWORD cchName) {
    return RegEnumKeyEx(key, index, name, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LONG RegQueryInfoKey(HKEY key, char* keyClass, DWORD* cchClass, DWORD* reserved, DWORD* subKeys, DWORD* maxSubKeyLen,
                     DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen, DWORD* maxValueLen,
                     DWORD* securityDescriptor, FILETIME* lastWriteTime) {
    if (reserved != nullptr) return ERROR_INVALID_PARAMETER;
    return Run(Mode::Read, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Read, KEY_QUERY_VALUE);
        if (f.error != ERROR_SUCCESS) return f.error;
        Stmt k(ctx.db, "SELECT count(*), ifnull(max(length(name)), 0) FROM keys WHERE parent = ?");
        k.Bind(f.id).Step();
        Stmt v(ctx.db,
               "SELECT count(*), ifnull(max(length(name)), 0), ifnull(max(length(data)), 0) "
               "FROM vals WHERE key = ?");
        v.Bind(f.id).Step();
        Put(subKeys, k.Int(0));
        Put(maxSubKeyLen, k.Int(1));
        Put(values, v.Int(0));
        Put(maxValueNameLen, v.Int(1));
        Put(maxValueLen, v.Int(2));
        if (keyClass != nullptr && cchClass != nullptr && *cchClass > 0) *keyClass = '\0';
        for (DWORD* zero : {cchClass, maxClassLen, securityDescriptor}) Put(zero, 0);
        if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, const char* name) {
    return Run(Mode::Write, [&](const Ctx& ctx) -> LONG {
        Found f = ResolveFor(ctx, key, Mode::Read, KEY_SET_VALUE);
        if (f.error != ERROR_SUCCESS) return f.error;
        return EraseValue(ctx.db, f.id, NameOf(name)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKey(HKEY key, const char* subKey) { return DeletePath(key, subKey, false); }

LONG SHDeleteKey(HKEY key, const char* subKey) { return DeletePath(key, subKey, true); }

LONG RegReplaceKey(HKEY key, const char* subKey, const std::vector<std::pair<std::string, std::string>>& textValues) {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    std::optional<Parts> parts = SplitPath(subKey);
    if (!parts) return ERROR_BAD_PATHNAME;
    if (parts->empty()) return ERROR_ACCESS_DENIED;  // a root stays
    return Run(Mode::Write, [&](const Ctx& ctx) -> LONG {
        Found f = Resolve(ctx, key, Mode::Write);
        if (f.error != ERROR_SUCCESS) return f.error;
        Reached r = Follow(ctx.db, f.id, *parts);
        if (r.depth == parts->size()) {
            EraseTree(ctx.db, r.id);
            r = Follow(ctx.db, f.id, *parts);
        }
        CreateRest(ctx.db, r, *parts);
        for (const auto& [name, text] : textValues) {
            const std::string data = text + '\0';
            StoreValue(ctx.db, r.id, name, REG_SZ, data);
        }
        return ERROR_SUCCESS;
    });
}

LONG RegWriteBatch(HKEY key, const std::vector<RegBatchStep>& steps) {
    return Run(Mode::Write, [&](const Ctx& ctx) -> LONG {
        Found f = Resolve(ctx, key, Mode::Write);
        if (f.error != ERROR_SUCCESS) return f.error;
        for (const RegBatchStep& step : steps) {
            std::optional<Parts> parts = SplitPath(step.subKey.c_str());
            if (!parts) return ERROR_BAD_PATHNAME;
            if (parts->empty()) return ERROR_ACCESS_DENIED;  // a root stays
            Reached r = Follow(ctx.db, f.id, *parts);
            if (!step.text) {
                if (r.depth == parts->size()) EraseTree(ctx.db, r.id);
                continue;
            }
            CreateRest(ctx.db, r, *parts);
            StoreValue(ctx.db, r.id, step.name, REG_SZ, *step.text + '\0');
        }
        return ERROR_SUCCESS;
    });
}

}  // namespace win
