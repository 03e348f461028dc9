/*
 * Runs database commands and reports each outcome to one script function. A synchronous operation
 * executes and completes inside submit(); an asynchronous one is queued, executes on a worker and
 * completes on the player's thread. Each execute() leaves its outcome in the shared result code,
 * detail id, message and argument fields, which complete() turns into script values after
 * beforeReport() has had its chance to change them. The open command builds its engine connection
 * privately and publishes it last, so the commands that follow it find the database through the
 * connection state.
 */
#include "services/sql/service/SqlOperation.h"

#include <utility>

#include "player/vm/PinnedObjects.h"
#include "services/sql/engine/SqlPageCodecVfs.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

constexpr const char* kSqlNotOpenMessage = "Database must be open to perform this operation.";

}  // namespace

std::string sqlUnopenedDatabaseName(const std::string& path, bool withDebugger) {
    const std::size_t cut = path.find_last_of("/:");
    // With "/a/b/notes.db" the last separator is at 4, so "notes.db" is returned; a path without a
    // separator is returned whole.
    return withDebugger || cut == std::string::npos ? path : path.substr(cut + 1);
}

SqlOperation::SqlOperation(const SqlOperationOrigin& origin)
    : core_(origin.core), toplevel_(origin.toplevel), done_(origin.done), synchronous_(origin.synchronous),
      connection_(origin.connection) {
    // Pinned from construction, so the function survives the wait in the queue as well as the
    // execution.
    core_->pinnedObjects().pin(done_);
}

// An operation the player's shutdown drops goes with its core: nothing to unpin then.
SqlOperation::~SqlOperation() = default;

void SqlOperation::run(PlatformFileManager& /*manager*/) { execute(); }

// Also the cleanup step of complete(). The flag makes a second call harmless, so the function is
// unpinned at most once.
void SqlOperation::cancelled() {
    if (pinned_) core_->pinnedObjects().unpin(done_);
    pinned_ = false;
}

// SQLITE_ROW and SQLITE_DONE are how stepping normally ends, so complete() reports them as 0 and
// not as 100 or 101.
bool SqlOperation::succeeded() const { return resultCode_ == SQLITE_OK || resultCode_ == SQLITE_ROW || resultCode_ == SQLITE_DONE; }

vexcore::Atom SqlOperation::outcome(vexcore::Toplevel& /*toplevel*/) { return vexcore::kUndefinedAtom; }

void SqlOperation::callScript(const std::function<void(vexcore::Toplevel&)>& call) {
    vexcore::Toplevel& toplevel = *toplevel_;
    // No frame is set here, so a script exception unwinds through complete() and submit() to the
    // code that issued the command. A queued operation has no such caller left, which is why its
    // exceptions are caught below.
    if (synchronous_) {
        call(toplevel);
        return;
    }
    (void)vexcore::catchScriptException(*toplevel.core(), [&] { call(toplevel); },
                                        [&](vexcore::ScriptException* exception) { core_->uncaughtException(exception, nullptr); });
}

void SqlOperation::complete() {
    // The function stays pinned through its call, however the call ends: this operation's field is the
    // only reference to it.
    const UnpinOnScopeExit unpinAfterCall([this] { cancelled(); });
    callScript([&](vexcore::Toplevel& toplevel) {
        vexcore::VmCore& core = *toplevel.core();
        // Must come before the values are made: it may extend the message and replace the detail
        // arguments.
        beforeReport(toplevel);
        const bool success = succeeded();
        vexcore::ScriptObject* arguments = toplevel.newArray(nullptr, 0);
        uint32_t index = 0;
        for (const std::string& argument : detailArguments_) {
            arguments->setUintProperty(index++, vexcore::stringAtom(core.newStringUTF8(argument.c_str())));
        }
        const vexcore::Atom details =
            hasMessage_ ? vexcore::stringAtom(core.newStringUTF8(message_.c_str())) : vexcore::kNullObjectAtom;
        const vexcore::Atom result = outcome(toplevel);
        // Success zeroes only the first two values. The detail id, details and arguments go out as
        // the fields hold them, so a subclass that prepares a failure in advance can leave an id
        // behind on success.
        const vexcore::Atom args[] = {
            vexcore::VmCore::intToAtom(success ? 0 : resultCode_),
            vexcore::VmCore::intToAtom(success ? 0 : sqlErrorIdForResultCode(resultCode_)),
            vexcore::VmCore::intToAtom(detailId_),
            details,
            vexcore::objectAtom(arguments),
            result,
        };
        (void)toplevel.callFunctionAtom(vexcore::objectAtom(done_), vexcore::kUndefinedAtom, 6, args);
    });
}

void SqlOperation::postPartialOutcome(std::function<vexcore::Atom(vexcore::Toplevel&)> makeOutcome) {
    // The closure owns makeOutcome and whatever that captured, so the worker can go on filling its
    // own containers. The outcome is built inside callScript(), which gives an exception thrown
    // while building it the same treatment as one from the script function. Nothing is unpinned
    // here, because the completion still needs the function.
    postProgress([this, makeOutcome = std::move(makeOutcome)] {
        callScript([&](vexcore::Toplevel& toplevel) {
            const vexcore::Atom result = makeOutcome(toplevel);
            const vexcore::Atom args[] = {
                vexcore::VmCore::intToAtom(kSqlPartialOutcome), vexcore::VmCore::intToAtom(0),
                vexcore::VmCore::intToAtom(-1), vexcore::kNullObjectAtom,
                vexcore::objectAtom(toplevel.newArray(nullptr, 0)), result,
            };
            (void)toplevel.callFunctionAtom(vexcore::objectAtom(done_), vexcore::kUndefinedAtom, 6, args);
        });
    });
}

void SqlOperation::submit(std::unique_ptr<SqlOperation> operation, CorePlayer& player, uint64_t lane) {
    if (!operation->synchronous_) {
        (void)AsyncOperationQueue::enqueue(player, std::move(operation), lane);
        return;
    }
    // Both steps run on the calling thread, so the script function has returned before submit()
    // does. If it throws, the unique_ptr still destroys the operation during unwinding.
    operation->execute();
    operation->complete();
}

bool SqlOperation::cancelSeen() {
    // Latched because SqlCancelOperation clears the flag later. A loop that stopped on a cancel
    // and the code after it that asks again must get the same answer.
    if (!cancelSeen_ && !synchronous_) cancelSeen_ = connection_->cancelFlag;
    return cancelSeen_;
}

void SqlOperation::collectErrorDetails(const SqlEngineConnection* engine) {
    // Depends on resultCode_ being set already: after a success, an engine error left from earlier
    // must not be picked up.
    if (engine == nullptr || engine->handle() == nullptr || succeeded()) return;
    const std::optional<SQLErrorDetail> detail = engine->errorDetail();
    if (!detail) return;
    detailId_ = detail->detailId;
    // A detail without text still passes on its id, but its arguments are dropped.
    if (detail->message.empty()) return;
    hasMessage_ = true;
    message_ = detail->message;
    detailArguments_.insert(detailArguments_.end(), detail->arguments.begin(), detail->arguments.end());
}

void SqlOperation::nameUnopenedDatabase(const std::string& path) {
    // Any other failure keeps its message and arguments untouched.
    if (detailId_ != kSqlUnopenedDatabase) return;
    const std::string shown = sqlUnopenedDatabaseName(path, core_->hasDebuggerObject());
    message_ += ": '" + shown + "'";
    hasMessage_ = true;
    // Replaces the arguments collected from the engine, so the name is the only one left.
    detailArguments_.assign(1, shown);
}

void SqlOperation::fail(int32_t resultCode, int32_t detailId, const char* message, std::vector<std::string> arguments) {
    resultCode_ = resultCode;
    detailId_ = detailId;
    // A null message is reported as null details, which differs from an empty text. The text is
    // copied, so callers may pass the c_str() of a temporary string.
    hasMessage_ = message != nullptr;
    message_ = message != nullptr ? message : "";
    detailArguments_ = std::move(arguments);
}

std::shared_ptr<SqlDatabase> SqlOperation::requireDatabase() {
    // The returned shared pointer keeps the database object alive for the whole execution, even if
    // the connection lets go of it meanwhile. On null the failure is already recorded and the
    // caller just returns.
    std::shared_ptr<SqlDatabase> database = connection_->present();
    if (database == nullptr) fail(SQLITE_ERROR, kSqlDatabaseNotOpen, kSqlNotOpenMessage);
    return database;
}

// ---- The connection's own commands --------------------------------------------------------------

void SqlTextOperation::execute() {
    const std::shared_ptr<SqlDatabase> database = requireDatabase();
    if (database == nullptr) return;
    // Held across both the transaction check and the text, so no other holder of this lock can
    // begin or end a transaction between them.
    const std::lock_guard<std::mutex> guard(database->layerLock);
    skipped_ = when_ == When::kOutsideTransaction && sqlTransactionBegun(database->handle());
    // The result code is still 0 here, so a skipped begin is reported as a success whose outcome
    // is true.
    if (skipped_) return;
    resultCode_ = values_.empty() ? database->engine().exec(sql_.c_str()) : runBound(database->engine());
    if (collectDetails_) collectErrorDetails(&database->engine());
}

vexcore::Atom SqlTextOperation::outcome(vexcore::Toplevel& /*toplevel*/) { return vexcore::atomFromBool(skipped_); }

int SqlTextOperation::runBound(SqlEngineConnection& engine) const {
    sqlite3_stmt* statement = nullptr;
    int result = engine.prepareService(sql_, &statement);
    // SQLite numbers parameters from 1, so values_[0] goes to ?1. The first failed bind ends the
    // loop and also keeps the statement from being stepped.
    for (std::size_t i = 0; result == SQLITE_OK && i < values_.size(); ++i) {
        result = sqlite3_bind_text(statement, static_cast<int>(i + 1), values_[i].data(),
                                   static_cast<int>(values_[i].size()), SQLITE_TRANSIENT);
    }
    while (result == SQLITE_OK || result == SQLITE_ROW) result = sqlite3_step(statement);
    // A finished statement is turned into SQLITE_OK, the same code a plain exec gives. An error
    // from binding or stepping is kept through the finalize.
    if (result == SQLITE_DONE) result = SQLITE_OK;
    (void)engine.finalize(statement);
    return result;
}

void SqlRekeyOperation::execute() {
    const std::shared_ptr<SqlDatabase> database = requireDatabase();
    if (database == nullptr) return;
    // A failed re-encryption reports no details.
    resultCode_ = sqlite3_rekey(database->handle(), key_.data(), static_cast<int>(key_.size()));
}

// For steps with a fixed message. Where the text comes from the engine, execute() collects it
// first and drops the engine itself.
void SqlOpenOperation::failOpen(int32_t resultCode, int32_t detailId, const char* message) {
    fail(resultCode, detailId, message);
    engine_.reset();
}

void SqlOpenOperation::execute() {
    // Whatever code the engine gave, a failed open is reported as SQLITE_CANTOPEN.
    if (openSqlDatabase(request_.path, request_.openFlags, request_.key, engine_) != SQLITE_OK || engine_ == nullptr) {
        failOpen(SQLITE_CANTOPEN, kSqlConnectionClosed, "Connection closed.");
        return;
    }
    sqlite3* handle = engine_->handle();
    // Level 0 applies during set-up only; the real level is known once user_version can be read
    // below.
    engine_->setCompatibilityLevel(0);
    if (request_.key && request_.existed && !sqlite3_is_encrypted(handle)) {
        failOpen(SQLITE_CANTOPEN, kSqlKeyForPlainDatabase, "An encryption key cannot be specified when the database is not encrypted.");
        return;
    }
    // Encoding, auto-vacuum and page size shape a new database only while it has no content yet,
    // so they come before the schema is read and before user_version is written.
    if (engine_->exec("PRAGMA encoding = 'UTF-16'") != SQLITE_OK) {
        resultCode_ = SQLITE_CANTOPEN;
        // Has to precede the reset, since the details are read from the engine connection.
        collectErrorDetails(engine_.get());
        engine_.reset();
        return;
    }
    if (request_.autoCompact && setSqlPragma(handle, "auto_vacuum", 1) != SQLITE_OK) {
        failOpen(SQLITE_CANTOPEN, kSqlAutoCompactRefused, "Auto compact could not be turned on.");
        return;
    }
    // 1024 is the request's default and is not sent to the engine; 4096, for instance, is.
    if (request_.pageSize != 1024 && setSqlPragma(handle, "page_size", request_.pageSize) != SQLITE_OK) {
        failOpen(SQLITE_CANTOPEN, kSqlPageSizeRefused, "The pageSize value could not be set.");
        return;
    }
    // Reading the schema tells a database from any other file (or from one under another key).
    sqlite3_stmt* probe = nullptr;
    // Preparing is enough to make the engine load the schema, so the statement is never stepped.
    // Unlike the steps above, a failure here keeps the engine's own code.
    resultCode_ = engine_->prepareService("select * from sqlite_master;", &probe);
    (void)engine_->finalize(probe);
    if (resultCode_ != SQLITE_OK) {
        collectErrorDetails(engine_.get());
        engine_.reset();
        return;
    }
    // An existing file brings its own level; a new one gets the service's constant, which is then
    // written into it.
    const int64_t level = request_.existed ? readSqlPragma(handle, "user_version") : kSqlServiceUserVersion;
    engine_->setCompatibilityLevel(static_cast<uint32_t>(level));
    if (!request_.existed) (void)setSqlPragma(handle, "main.user_version", kSqlServiceUserVersion);
    // Last on purpose: no other operation can reach a database that is only half set up.
    connection().setPresent(std::make_shared<SqlDatabase>(std::move(engine_)));
}

void SqlAttachOperation::execute() {
    const std::shared_ptr<SqlDatabase> database = requireDatabase();
    if (database == nullptr) return;
    const std::lock_guard<std::mutex> guard(database->layerLock);
    resultCode_ = database->engine().attach(path_, name_, key_);
    // Collected before the code is remapped below, where for example 513 (low byte 1) becomes
    // SQLITE_CANTOPEN.
    collectErrorDetails(&database->engine());
    if (resultCode_ == SQLITE_OK && !existed_) {
        (void)setSqlPragma(database->handle(), (sqlQuotedIdentifier(name_) + ".user_version").c_str(),
                           kSqlServiceUserVersion);
    }
    // A failed attach reports that the database could not be opened.
    if ((resultCode_ & 0xff) == SQLITE_ERROR) resultCode_ = SQLITE_CANTOPEN;
}

void SqlCloseOperation::execute() {
    // Works on the database handed over at construction, not on the connection's present one. It
    // comes before the null check, so the statements are dealt with even when there is no database
    // to close.
    endOpenTransaction(statements_, database_.get(), rollback_ ? "rollback;" : "commit;");
    if (database_ == nullptr) return;
    resultCode_ = database_->close();
    database_.reset();
}

void SqlOpenOperation::beforeReport(vexcore::Toplevel& /*toplevel*/) { nameUnopenedDatabase(request_.path); }

void SqlAttachOperation::beforeReport(vexcore::Toplevel& /*toplevel*/) { nameUnopenedDatabase(path_); }

// Cleared after a failed close too, and before the script function runs, which therefore finds the
// connection no longer closing.
void SqlCloseOperation::beforeReport(vexcore::Toplevel& /*toplevel*/) { connection().closing = false; }

void SqlCancelOperation::execute() {
    // The result code is not touched, so a cancel reports success.
    endOpenTransaction(statements_, connection().present().get(), "rollback;");
}

void SqlCancelOperation::beforeReport(vexcore::Toplevel& /*toplevel*/) {
    // Cleared only now, after the rollback, so that operations queued ahead of the cancel could
    // still see it. Commands the script function issues next start without it.
    connection().cancelFlag = false;
}

}  // namespace lumio
