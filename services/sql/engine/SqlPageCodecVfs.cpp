#include "services/sql/engine/SqlPageCodecVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "services/sql/engine/SqlPageCodec.h"
#include "services/sql/engine/SqlTransientFileCipher.h"

namespace lumio {

namespace {

// Path names stay below the smallest page size, so that no other journal write has a page's length.
constexpr int kLongestPathName = 511;
constexpr int kSmallestPageSize = 512;
constexpr int kLargestPageSize = 65536;

enum class CodecFileKind : uint8_t { Database, Journal, Transient, Other };

// One open file of the layer; the engine's file record of the layer below follows it in memory.
struct PageCodecFile {
    sqlite3_file base{};
    sqlite3_file* real = nullptr;
    CodecFileKind kind = CodecFileKind::Other;
    int lockLevel = SQLITE_LOCK_NONE;
    // The database's path (for a journal, its database's); empty for temporary files.
    std::string path;
    // Databases with a key.
    std::unique_ptr<CodecContext> codec;
    // A whole page for reads of part of a page.
    std::unique_ptr<uint8_t[]> partPage;
    int partPageSize = 0;
    // A journal's 4-byte page-number record when it was this file's last read or write (else offset -1),
    // so that the page after it need not read it again.
    sqlite3_int64 journalRecordOffset = -1;
    uint32_t journalRecordPage = 0;
    // Temporary journals: every byte through a cipher of the file's own.
    std::unique_ptr<TransientFileCipher> transientCipher;
};

constexpr size_t kRealFileOffset = (sizeof(PageCodecFile) + 15) / 16 * 16;

PageCodecFile* codecFileOf(sqlite3_file* file) { return reinterpret_cast<PageCodecFile*>(file); }

// The open database files by path: a journal's page images take the codec of the database file that
// holds the write lock on its path (only one connection of the process can).
struct OpenDatabases {
    std::mutex lock;
    std::unordered_multimap<std::string, PageCodecFile*> byPath;
};

OpenDatabases& openDatabases() {
    static OpenDatabases databases;
    return databases;
}

CodecContext* writerCodec(const std::string& path) {
    OpenDatabases& databases = openDatabases();
    std::lock_guard<std::mutex> guard(databases.lock);
    auto [begin, end] = databases.byPath.equal_range(path);
    for (auto it = begin; it != end; ++it)
        if (it->second->lockLevel >= SQLITE_LOCK_RESERVED && it->second->codec) return it->second->codec.get();
    return nullptr;
}

bool hasKeyedDatabase(const std::string& path) {
    OpenDatabases& databases = openDatabases();
    std::lock_guard<std::mutex> guard(databases.lock);
    auto [begin, end] = databases.byPath.equal_range(path);
    for (auto it = begin; it != end; ++it)
        if (it->second->codec && !it->second->codec->readKey.noKey()) return true;
    return false;
}

// The key waiting for the next database this thread opens at its path.
struct PendingKey {
    std::string path;
    bool active = false;
    CodecKey key;
};

thread_local PendingKey pendingKey;

int realRead(PageCodecFile* file, void* buffer, int amount, sqlite3_int64 offset) {
    return file->real->pMethods->xRead(file->real, buffer, amount, offset);
}

int realWrite(PageCodecFile* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return file->real->pMethods->xWrite(file->real, buffer, amount, offset);
}

// The page size and reserve from bytes 16 to 23 of a database header, which stay plain.
bool layoutOfHeader(const uint8_t* header, int& pageSize, int& reserve) {
    int size = header[0] << 8 | header[1];
    if (size == 1) size = kLargestPageSize;
    if (size < kSmallestPageSize || size > kLargestPageSize || (size & (size - 1)) != 0) return false;
    pageSize = size;
    reserve = header[4];
    return true;
}

void learnLayoutFromFile(PageCodecFile* file) {
    uint8_t header[8];
    int pageSize = 0, reserve = 0;
    if (realRead(file, header, sizeof header, 16) == SQLITE_OK && layoutOfHeader(header, pageSize, reserve))
        file->codec->codecSizeChange(pageSize, reserve);
}

uint32_t journalRecordValue(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// Notes a journal read or write other than a page's: a 4-byte one that succeeded may be the record of
// the page that follows.
int noteJournalAccess(PageCodecFile* file, int rc, const void* buffer, int amount, sqlite3_int64 offset) {
    const bool record = rc == SQLITE_OK && amount == 4;
    file->journalRecordOffset = record ? offset : -1;
    if (record) file->journalRecordPage = journalRecordValue(static_cast<const uint8_t*>(buffer));
    return rc;
}

uint32_t journalPageNumber(PageCodecFile* file, sqlite3_int64 pageOffset) {
    if (std::exchange(file->journalRecordOffset, -1) == pageOffset - 4) return file->journalRecordPage;
    uint8_t bytes[4] = {};
    if (realRead(file, bytes, sizeof bytes, pageOffset - 4) != SQLITE_OK) return 0;
    return journalRecordValue(bytes);
}

// Only a write or read of at least the smallest page starting 4 bytes past a multiple of 8 can be a
// journal page: tested before looking up the writer's codec.
bool mayBeJournalPage(int amount, sqlite3_int64 offset) { return amount >= kSmallestPageSize && offset % 8 == 4; }

// Journal records are a 4-byte page number, the page, a 4-byte checksum, after a header of whole
// sectors: a page's bytes start 4 bytes past a multiple of 8, header writes at a multiple of 8.
bool isJournalPage(const CodecContext* codec, int amount, sqlite3_int64 offset) {
    return codec && codec->layoutEncrypts() && amount == codec->pageSize() && offset % 8 == 4;
}

int readDatabase(PageCodecFile* file, uint8_t* buffer, int amount, sqlite3_int64 offset) {
    CodecContext* codec = file->codec.get();
    if (offset == 0 || codec->pageSize() == 0) learnLayoutFromFile(file);
    if (!codec->layoutEncrypts()) return realRead(file, buffer, amount, offset);
    const int pageSize = codec->pageSize();
    const sqlite3_int64 pageStart = offset / pageSize * pageSize;
    const auto pageNumber = uint32_t(offset / pageSize + 1);
    if (amount == pageSize && pageStart == offset) {
        int rc = realRead(file, buffer, amount, offset);
        if (rc != SQLITE_OK) return rc;
        return codec->pageCodec(buffer, pageNumber, PageOperation::Read) ? SQLITE_OK : SQLITE_IOERR_NOMEM;
    }
    // Part of one page (the header fields the engine reads alone): the whole page, decoded.
    if (offset - pageStart + amount > pageSize) return SQLITE_IOERR_READ;
    if (file->partPageSize < pageSize) {
        file->partPage.reset(new (std::nothrow) uint8_t[size_t(pageSize)]);
        file->partPageSize = file->partPage ? pageSize : 0;
        if (!file->partPage) return SQLITE_IOERR_NOMEM;
    }
    uint8_t* page = file->partPage.get();
    int rc = realRead(file, page, pageSize, pageStart);
    // A page not yet written whole is no page of the codec.
    if (rc == SQLITE_IOERR_SHORT_READ) return realRead(file, buffer, amount, offset);
    if (rc != SQLITE_OK) return rc;
    if (!codec->pageCodec(page, pageNumber, PageOperation::Read)) return SQLITE_IOERR_NOMEM;
    std::memcpy(buffer, page + (offset - pageStart), size_t(amount));
    return SQLITE_OK;
}

int writeDatabase(PageCodecFile* file, const uint8_t* buffer, int amount, sqlite3_int64 offset) {
    CodecContext* codec = file->codec.get();
    int pageSize = 0, reserve = 0;
    if (offset == 0 && amount >= 24 && layoutOfHeader(buffer + 16, pageSize, reserve)) codec->codecSizeChange(pageSize, reserve);
    if (!codec->layoutEncrypts()) return realWrite(file, buffer, amount, offset);
    if (amount != codec->pageSize() || offset % amount != 0) return SQLITE_IOERR_WRITE;
    const auto pageNumber = uint32_t(offset / amount + 1);
    const uint8_t* image = codec->pageCodec(const_cast<uint8_t*>(buffer), pageNumber, PageOperation::WriteDatabase);
    return image ? realWrite(file, image, amount, offset) : SQLITE_IOERR_NOMEM;
}

// A short read fills the rest with zeros, which were never written: only the bytes the file has are
// deciphered.
int readTransient(PageCodecFile* file, uint8_t* buffer, int amount, sqlite3_int64 offset) {
    int rc = realRead(file, buffer, amount, offset);
    sqlite3_int64 present = amount;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 size = 0;
        if (file->real->pMethods->xFileSize(file->real, &size) != SQLITE_OK) return SQLITE_IOERR_READ;
        present = std::clamp<sqlite3_int64>(size - offset, 0, amount);
    } else if (rc != SQLITE_OK) {
        return rc;
    }
    return file->transientCipher->apply(buffer, buffer, size_t(present), offset) ? rc : SQLITE_IOERR_NOMEM;
}

int writeTransient(PageCodecFile* file, const uint8_t* buffer, int amount, sqlite3_int64 offset) {
    uint8_t* image = file->transientCipher->output(size_t(amount));
    if (image == nullptr || !file->transientCipher->apply(buffer, image, size_t(amount), offset)) return SQLITE_IOERR_NOMEM;
    return realWrite(file, image, amount, offset);
}

int codecRead(sqlite3_file* handle, void* buffer, int amount, sqlite3_int64 offset) {
    PageCodecFile* file = codecFileOf(handle);
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (file->kind == CodecFileKind::Database && file->codec) return readDatabase(file, bytes, amount, offset);
    if (file->kind == CodecFileKind::Journal) {
        CodecContext* codec = mayBeJournalPage(amount, offset) ? writerCodec(file->path) : nullptr;
        if (isJournalPage(codec, amount, offset)) {
            int rc = realRead(file, buffer, amount, offset);
            if (rc != SQLITE_OK) return rc;
            // A journal read back during a re-encryption is its rollback: the pages it puts back
            // go out with the old key.
            if (codec->rekeying) codec->rollingBack = true;
            uint32_t pageNumber = journalPageNumber(file, offset);
            return codec->pageCodec(bytes, pageNumber, PageOperation::ReadJournal) ? SQLITE_OK : SQLITE_IOERR_NOMEM;
        }
        return noteJournalAccess(file, realRead(file, buffer, amount, offset), buffer, amount, offset);
    }
    if (file->kind == CodecFileKind::Transient) return readTransient(file, bytes, amount, offset);
    return realRead(file, buffer, amount, offset);
}

int codecWrite(sqlite3_file* handle, const void* buffer, int amount, sqlite3_int64 offset) {
    PageCodecFile* file = codecFileOf(handle);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (file->kind == CodecFileKind::Database && file->codec) return writeDatabase(file, bytes, amount, offset);
    if (file->kind == CodecFileKind::Journal) {
        CodecContext* codec = mayBeJournalPage(amount, offset) ? writerCodec(file->path) : nullptr;
        if (isJournalPage(codec, amount, offset)) {
            uint32_t pageNumber = journalPageNumber(file, offset);
            const uint8_t* image = codec->pageCodec(const_cast<uint8_t*>(bytes), pageNumber, PageOperation::WriteJournal);
            return image ? realWrite(file, image, amount, offset) : SQLITE_IOERR_NOMEM;
        }
        return noteJournalAccess(file, realWrite(file, buffer, amount, offset), buffer, amount, offset);
    }
    if (file->kind == CodecFileKind::Transient) return writeTransient(file, bytes, amount, offset);
    return realWrite(file, buffer, amount, offset);
}

int codecClose(sqlite3_file* handle) {
    PageCodecFile* file = codecFileOf(handle);
    if (file->kind == CodecFileKind::Database && !file->path.empty()) {
        OpenDatabases& databases = openDatabases();
        std::lock_guard<std::mutex> guard(databases.lock);
        auto [begin, end] = databases.byPath.equal_range(file->path);
        for (auto it = begin; it != end; ++it) {
            if (it->second == file) {
                databases.byPath.erase(it);
                break;
            }
        }
    }
    int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    file->~PageCodecFile();
    return rc;
}

int codecTruncate(sqlite3_file* handle, sqlite3_int64 size) {
    PageCodecFile* file = codecFileOf(handle);
    file->journalRecordOffset = -1;
    sqlite3_file* real = file->real;
    return real->pMethods->xTruncate(real, size);
}

int codecSync(sqlite3_file* handle, int flags) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xSync(real, flags);
}

int codecFileSize(sqlite3_file* handle, sqlite3_int64* size) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xFileSize(real, size);
}

int codecLock(sqlite3_file* handle, int level) {
    PageCodecFile* file = codecFileOf(handle);
    int rc = file->real->pMethods->xLock(file->real, level);
    if (rc == SQLITE_OK) {
        std::lock_guard<std::mutex> guard(openDatabases().lock);
        file->lockLevel = level;
    }
    return rc;
}

int codecUnlock(sqlite3_file* handle, int level) {
    PageCodecFile* file = codecFileOf(handle);
    int rc = file->real->pMethods->xUnlock(file->real, level);
    if (rc == SQLITE_OK) {
        std::lock_guard<std::mutex> guard(openDatabases().lock);
        file->lockLevel = level;
    }
    return rc;
}

int codecCheckReservedLock(sqlite3_file* handle, int* reserved) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int codecFileControl(sqlite3_file* handle, int operation, void* argument) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xFileControl(real, operation, argument);
}

int codecSectorSize(sqlite3_file* handle) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xSectorSize(real);
}

int codecDeviceCharacteristics(sqlite3_file* handle) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xDeviceCharacteristics(real);
}

int codecShmMap(sqlite3_file* handle, int region, int size, int extend, void volatile** memory) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xShmMap(real, region, size, extend, memory);
}

int codecShmLock(sqlite3_file* handle, int offset, int count, int flags) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xShmLock(real, offset, count, flags);
}

void codecShmBarrier(sqlite3_file* handle) {
    sqlite3_file* real = codecFileOf(handle)->real;
    real->pMethods->xShmBarrier(real);
}

int codecShmUnmap(sqlite3_file* handle, int deleteFlag) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int codecFetch(sqlite3_file* handle, sqlite3_int64 offset, int amount, void** pages) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xFetch(real, offset, amount, pages);
}

int codecUnfetch(sqlite3_file* handle, sqlite3_int64 offset, void* pages) {
    sqlite3_file* real = codecFileOf(handle)->real;
    return real->pMethods->xUnfetch(real, offset, pages);
}

// Files without a key offer what the layer below offers; keyed files neither shared memory nor
// memory mapping, which would reach the pages around the codec.
const sqlite3_io_methods kPlainFileMethods = {
    3, codecClose, codecRead, codecWrite, codecTruncate, codecSync, codecFileSize, codecLock, codecUnlock,
    codecCheckReservedLock, codecFileControl, codecSectorSize, codecDeviceCharacteristics,
    codecShmMap, codecShmLock, codecShmBarrier, codecShmUnmap, codecFetch, codecUnfetch,
};

const sqlite3_io_methods kKeyedFileMethods = {
    1, codecClose, codecRead, codecWrite, codecTruncate, codecSync, codecFileSize, codecLock, codecUnlock,
    codecCheckReservedLock, codecFileControl, codecSectorSize, codecDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// Puts a codec with key on an open database file of the layer.
[[nodiscard]] int installCodec(PageCodecFile* file, const CodecKey& key) {
    std::unique_ptr<CodecContext> codec(new (std::nothrow) CodecContext);
    if (!codec || !copyCodecKey(codec->writeKey, key) || !copyCodecKey(codec->readKey, key)) return SQLITE_NOMEM;
    std::lock_guard<std::mutex> guard(openDatabases().lock);
    file->codec = std::move(codec);
    file->base.pMethods = &kKeyedFileMethods;
    return SQLITE_OK;
}

int codecOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags) {
    auto* file = new (handle) PageCodecFile();
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + kRealFileOffset);
    file->real->pMethods = nullptr;
    if (flags & SQLITE_OPEN_MAIN_DB) {
        file->kind = CodecFileKind::Database;
        file->path = name ? name : "";
    } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        file->kind = CodecFileKind::Journal;
        file->path = name ? sqlite3_filename_database(name) : "";
    } else if (flags & (SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TEMP_JOURNAL)) {
        // Statement journals and the journals of temporary databases hold page images of any
        // database, keyed or not, in a file nobody else reads: a key of their own for all their bytes.
        file->kind = CodecFileKind::Transient;
        file->transientCipher.reset(new (std::nothrow) TransientFileCipher);
        if (!file->transientCipher || !file->transientCipher->start()) {
            file->~PageCodecFile();
            handle->pMethods = nullptr;
            return SQLITE_NOMEM;
        }
    } else if (flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB)) {
        // Temporary databases (a re-encryption's copy among them) get a key of their own that lives
        // only as long as the file: their pages are encrypted whenever their layout reserves room.
        file->kind = CodecFileKind::Database;
    } else if ((flags & SQLITE_OPEN_WAL) && name && hasKeyedDatabase(sqlite3_filename_database(name))) {
        // A write-ahead log would hold a keyed database's pages in the clear.
        file->~PageCodecFile();
        handle->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    sqlite3_vfs* real = realVfs(vfs);
    int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        file->~PageCodecFile();
        handle->pMethods = nullptr;
        return rc;
    }
    handle->pMethods = &kPlainFileMethods;
    if (file->kind != CodecFileKind::Database) return SQLITE_OK;
    if (file->path.empty()) {
        CodecKey temporaryKey;
        rc = randomCodecKey(temporaryKey) ? installCodec(file, temporaryKey) : SQLITE_NOMEM;
    } else {
        {
            OpenDatabases& databases = openDatabases();
            std::lock_guard<std::mutex> guard(databases.lock);
            databases.byPath.emplace(file->path, file);
        }
        if (pendingKey.active && pendingKey.path == file->path) rc = installCodec(file, pendingKey.key);
    }
    if (rc != SQLITE_OK) {
        codecClose(handle);
        handle->pMethods = nullptr;
    }
    return rc;
}

int codecDelete(sqlite3_vfs* vfs, const char* name, int syncDir) { return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir); }
int codecAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, result);
}
int codecFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void* codecDlOpen(sqlite3_vfs* vfs, const char* name) { return realVfs(vfs)->xDlOpen(realVfs(vfs), name); }
void codecDlError(sqlite3_vfs* vfs, int size, char* message) { realVfs(vfs)->xDlError(realVfs(vfs), size, message); }
void (*codecDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return realVfs(vfs)->xDlSym(realVfs(vfs), library, symbol);
}
void codecDlClose(sqlite3_vfs* vfs, void* library) { realVfs(vfs)->xDlClose(realVfs(vfs), library); }
int codecRandomness(sqlite3_vfs* vfs, int size, char* out) { return realVfs(vfs)->xRandomness(realVfs(vfs), size, out); }
int codecSleep(sqlite3_vfs* vfs, int microseconds) { return realVfs(vfs)->xSleep(realVfs(vfs), microseconds); }
int codecCurrentTime(sqlite3_vfs* vfs, double* now) { return realVfs(vfs)->xCurrentTime(realVfs(vfs), now); }
int codecGetLastError(sqlite3_vfs* vfs, int size, char* out) { return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out); }
int codecCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), now);
}

PageCodecFile* databaseFileOf(sqlite3* db, const char* schema) {
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK || !handle) return nullptr;
    if (handle->pMethods != &kPlainFileMethods && handle->pMethods != &kKeyedFileMethods) return nullptr;
    PageCodecFile* file = codecFileOf(handle);
    return file->kind == CodecFileKind::Database ? file : nullptr;
}

// A transaction is open on the main database, or one was begun and has not touched it yet.
bool mainInTransaction(sqlite3* db) {
    return sqlite3_txn_state(db, "main") != SQLITE_TXN_NONE || !sqlite3_get_autocommit(db);
}

class DatabaseMutexScope {
public:
    explicit DatabaseMutexScope(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~DatabaseMutexScope() { sqlite3_mutex_leave(mutex_); }
    DatabaseMutexScope(const DatabaseMutexScope&) = delete;
    DatabaseMutexScope& operator=(const DatabaseMutexScope&) = delete;

private:
    sqlite3_mutex* mutex_;
};

}  // namespace

int registerPageCodecVfs() {
    static int result = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        if (!real) return SQLITE_ERROR;
        static sqlite3_vfs vfs = {};
        vfs.iVersion = 2;
        vfs.szOsFile = int(kRealFileOffset) + real->szOsFile;
        vfs.mxPathname = real->mxPathname < kLongestPathName ? real->mxPathname : kLongestPathName;
        vfs.zName = kPageCodecVfsName;
        vfs.pAppData = real;
        vfs.xOpen = codecOpen;
        vfs.xDelete = codecDelete;
        vfs.xAccess = codecAccess;
        vfs.xFullPathname = codecFullPathname;
        vfs.xDlOpen = codecDlOpen;
        vfs.xDlError = codecDlError;
        vfs.xDlSym = codecDlSym;
        vfs.xDlClose = codecDlClose;
        vfs.xRandomness = codecRandomness;
        vfs.xSleep = codecSleep;
        vfs.xCurrentTime = codecCurrentTime;
        vfs.xGetLastError = codecGetLastError;
        vfs.xCurrentTimeInt64 = codecCurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0);
    }();
    return result;
}

int sqlite3CodecAttach(sqlite3* db, int databaseIndex, const void* key, int n) {
    DatabaseMutexScope scope(db);
    const char* schema = sqlite3_db_name(db, databaseIndex);
    if (!schema) return SQLITE_OK;
    PageCodecFile* file = databaseFileOf(db, schema);
    if (!file) return SQLITE_OK;
    CodecKey scheduled;
    if (!codecKeySchedule(scheduled, key, n)) return SQLITE_NOMEM;
    // Room for the tag and nonce on every page, while the database has none yet.
    int reserve = CodecContext::kReservedBytes;
    sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    int rc = installCodec(file, scheduled);
    if (rc == SQLITE_OK) learnLayoutFromFile(file);
    return rc;
}

int sqlite3_key(sqlite3* db, const void* key, int n) {
    DatabaseMutexScope scope(db);
    if (mainInTransaction(db)) return SQLITE_BUSY;
    return sqlite3CodecAttach(db, 0, key, n);
}

bool sqlite3_is_encrypted(sqlite3* db) {
    DatabaseMutexScope scope(db);
    PageCodecFile* file = databaseFileOf(db, "main");
    if (!file) return false;
    uint8_t header[8];
    int pageSize = 0, reserve = 0;
    if (realRead(file, header, sizeof header, 16) == SQLITE_OK)
        return layoutOfHeader(header, pageSize, reserve) && CodecContext::layoutEncrypts(pageSize, reserve);
    // No pages yet: the reserve the database will be made with. Every page size is a power of two
    // from the smallest, so the smallest stands for whichever the database gets.
    int requested = -1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &requested);
    return CodecContext::layoutEncrypts(kSmallestPageSize, requested);
}

int sqlite3_rekey(sqlite3* db, const void* key, int n) {
    DatabaseMutexScope scope(db);
    if (mainInTransaction(db)) return SQLITE_BUSY;
    if (!sqlite3_is_encrypted(db)) return kRekeyOfPlainDatabase;
    if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
    PageCodecFile* file = databaseFileOf(db, "main");
    if (file && !file->codec) {
        int rc = sqlite3CodecAttach(db, 0, nullptr, 0);
        if (rc != SQLITE_OK) return rc;
    }
    if (!file || !file->codec) return SQLITE_NOMEM;
    CodecContext& codec = *file->codec;
    if (!codecKeySchedule(codec.writeKey, key, n)) {
        (void)copyCodecKey(codec.writeKey, codec.readKey);
        return SQLITE_NOMEM;
    }
    // Every page is rewritten in one transaction: written with the new key, journalled with the old,
    // so that a failure or a crash puts the old pages back. The copy VACUUM works on is a temporary
    // database of this layer, encrypted with a key of its own.
    codec.rekeying = true;
    int rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    codec.rekeying = false;
    codec.rollingBack = false;
    bool kept = rc == SQLITE_OK ? copyCodecKey(codec.readKey, codec.writeKey) : copyCodecKey(codec.writeKey, codec.readKey);
    if (!kept && rc == SQLITE_OK) rc = SQLITE_NOMEM;
    return rc;
}

PendingAttachKey::PendingAttachKey(sqlite3* db, const std::string& path, const std::optional<std::vector<uint8_t>>& key) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(kPageCodecVfsName);
    std::string full(size_t(vfs ? vfs->mxPathname : 0) + 1, '\0');
    if (!vfs || vfs->xFullPathname(vfs, path.c_str(), int(full.size()), full.data()) != SQLITE_OK) return;
    full.resize(std::strlen(full.c_str()));
    bool made = false;
    if (key) {
        made = codecKeySchedule(pendingKey.key, key->data(), int(key->size()));
    } else {
        DatabaseMutexScope scope(db);
        PageCodecFile* main = databaseFileOf(db, "main");
        if (main && main->codec) made = copyCodecKey(pendingKey.key, main->codec->readKey);
    }
    pendingKey.path = made ? full : std::string();
    pendingKey.active = made;
}

PendingAttachKey::~PendingAttachKey() {
    pendingKey.active = false;
    pendingKey.path.clear();
    (void)codecKeySchedule(pendingKey.key, nullptr, 0);
}

}  // namespace lumio
