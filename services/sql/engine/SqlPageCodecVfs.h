#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lumio {

class CodecContext;

// The file-system layer that encrypts database pages: a shim over the engine's default layer that
// runs each page of a keyed database file through its CodecContext on the way to and from the file,
// and the page images of its rollback journal too. Files without a key pass through unchanged.
// Keyed files offer no shared memory and no memory mapping, so every page goes through the codec.
inline constexpr const char* kPageCodecVfsName = "lumio-page-codec";

// Registers the layer (once; later calls return at once). SQLITE_OK or the engine's failure.
[[nodiscard]] int registerPageCodecVfs();

// Puts the codec with the key (n bytes; null or n <= 0: no key, pages stay plain) on one database of
// the connection, by its index (0 main, 1 temp, 2 and up attached); sets that database's reserve to
// 32 bytes while it has no pages. 0 when the database is not a file of this layer (in memory).
[[nodiscard]] int sqlite3CodecAttach(sqlite3* db, int databaseIndex, const void* key, int n);
// The codec with this key for the main database; 5 while it is in a transaction.
[[nodiscard]] int sqlite3_key(sqlite3* db, const void* key, int n);
// The answer of sqlite3_rekey to a re-encryption of a database without the encrypted layout, beside
// the engine's own result codes.
inline constexpr int kRekeyOfPlainDatabase = 102;
// Re-encrypts the main database with a new key: 5 in a transaction, kRekeyOfPlainDatabase for a
// database without the encrypted layout, 8 when read-only, 9 when interrupted (the old key and pages
// kept).
[[nodiscard]] int sqlite3_rekey(sqlite3* db, const void* key, int n);
// The main database has the encrypted layout: at least 32 reserved bytes a page and a usable size
// that is a multiple of 16.
[[nodiscard]] bool sqlite3_is_encrypted(sqlite3* db);

// The key the next database this thread opens at path is given, so that a database attached with a
// key is decoded from its first page. A key of no bytes attaches the codec without key (plain pages);
// none takes the main database's key. Held until the scope ends.
class PendingAttachKey {
public:
    PendingAttachKey(sqlite3* db, const std::string& path, const std::optional<std::vector<uint8_t>>& key);
    ~PendingAttachKey();
    PendingAttachKey(const PendingAttachKey&) = delete;
    PendingAttachKey& operator=(const PendingAttachKey&) = delete;
};

}  // namespace lumio
