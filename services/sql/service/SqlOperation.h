#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/filesystem/AsyncOperationQueue.h"
#include "services/sql/service/SqlDatabase.h"
#include "vm/core/Atom.h"

namespace vexcore {
class ScriptObject;
class Toplevel;
}  // namespace vexcore

namespace lumio {

inline constexpr int32_t kSqlPartialOutcome = -1;

class CorePlayer;
class PlayerVmCore;

// How a database file that could not be opened is named to scripts: the whole path with a debugger
// object, else only its last part (after the last '/' or ':').
[[nodiscard]] std::string sqlUnopenedDatabaseName(const std::string& path, bool withDebugger);

// Where an operation reports: the script function that receives its outcome on the player's thread,
// and the connection it works on. A synchronous connection runs its operations at once.
struct SqlOperationOrigin {
    PlayerVmCore* core = nullptr;
    vexcore::Toplevel* toplevel = nullptr;
    vexcore::ScriptObject* done = nullptr;
    bool synchronous = true;
    std::shared_ptr<SqlConnectionState> connection;
};

// One command of a connection or statement: executed once (at once or on the connection's worker),
// then completed on the player's thread by calling the script's function with
// (resultCode, errorId, detailID, details, detailArguments, outcome): result code 0 for success,
// otherwise the engine's code with its script error id, the detail id (-1 for none), the details text
// (null for none) and their arguments. An asynchronous operation may report part of its outcome before
// (result code -1, kSqlPartialOutcome). The function stays pinned until the completion.
class SqlOperation : public AsyncOperation {
public:
    explicit SqlOperation(const SqlOperationOrigin& origin);
    ~SqlOperation() override;

    void run(PlatformFileManager& manager) final;
    void complete() final;
    void cancelled() final;

    // Runs operation at once on a synchronous connection (a thrown script error passes to the caller),
    // else queues it on the connection's lane of player's operation queue.
    static void submit(std::unique_ptr<SqlOperation> operation, CorePlayer& player, uint64_t lane);

protected:
    virtual void execute() = 0;
    // Whether the result code counts as success.
    [[nodiscard]] virtual bool succeeded() const;
    // The outcome argument, made on the player's thread (a failure's too: what the execution did).
    [[nodiscard]] virtual vexcore::Atom outcome(vexcore::Toplevel& toplevel);
    // Player's-thread work before the report (events of the execution, state of the connection).
    virtual void beforeReport(vexcore::Toplevel& /*toplevel*/) {}

    // On the worker: makeOutcome runs on the player's thread before the completion, and the script's
    // function gets what it makes as a partial outcome.
    void postPartialOutcome(std::function<vexcore::Atom(vexcore::Toplevel&)> makeOutcome);

    // The cancel query: once a cancel has been seen it stays seen; a synchronous operation sees none.
    [[nodiscard]] bool cancelSeen();
    // The engine's error details of a failed result code, as the failure's details.
    void collectErrorDetails(const SqlEngineConnection* engine);
    // A database file that could not be opened (detail 2201) is named in the message and is the one
    // detail argument: the full path when the core has its error texts (a debugger), else its last part.
    void nameUnopenedDatabase(const std::string& path);
    void fail(int32_t resultCode, int32_t detailId, const char* message, std::vector<std::string> arguments = {});
    // The database the connection holds now; a failure "Database must be open" when it holds none.
    [[nodiscard]] std::shared_ptr<SqlDatabase> requireDatabase();

    [[nodiscard]] bool synchronous() const { return synchronous_; }
    [[nodiscard]] SqlConnectionState& connection() const { return *connection_; }

    int32_t resultCode_ = 0;
    int32_t detailId_ = kSqlNoDetail;
    bool hasMessage_ = false;
    std::string message_;
    std::vector<std::string> detailArguments_;

private:
    // Calls the script's function; an exception passes to the caller of a synchronous operation and is
    // an uncaught error otherwise.
    void callScript(const std::function<void(vexcore::Toplevel&)>& call);

    PlayerVmCore* core_;
    vexcore::Toplevel* toplevel_;
    vexcore::ScriptObject* done_;
    bool pinned_ = true;
    const bool synchronous_;
    bool cancelSeen_ = false;
    std::shared_ptr<SqlConnectionState> connection_;
};

// One SQL text of the service's own (transactions, savepoints, detach, analyze, compact) on the
// connection's present database; values from the script are bound to its parameters ?1, ?2...
// A begin runs only outside a transaction: whether one is open is read when the text would run, in
// the order of the connection's commands; the outcome is true when the text was left out so.
class SqlTextOperation final : public SqlOperation {
public:
    enum class When { kAlways, kOutsideTransaction };

    SqlTextOperation(const SqlOperationOrigin& origin, std::string sql, std::vector<std::string> values,
                     bool collectDetails, When when = When::kAlways)
        : SqlOperation(origin), sql_(std::move(sql)), values_(std::move(values)), collectDetails_(collectDetails),
          when_(when) {}

private:
    void execute() override;
    [[nodiscard]] vexcore::Atom outcome(vexcore::Toplevel& toplevel) override;
    // Runs the text with its values bound; answers the engine's result.
    [[nodiscard]] int runBound(SqlEngineConnection& engine) const;
    const std::string sql_;
    const std::vector<std::string> values_;
    const bool collectDetails_;
    const When when_;
    bool skipped_ = false;
};

// A new encryption key for the database's pages; a database made without one refuses it.
class SqlRekeyOperation final : public SqlOperation {
public:
    SqlRekeyOperation(const SqlOperationOrigin& origin, std::vector<uint8_t> key)
        : SqlOperation(origin), key_(std::move(key)) {}

private:
    void execute() override;
    const std::vector<uint8_t> key_;
};

struct SqlOpenRequest {
    std::string path;
    bool existed = false;
    int openFlags = 0;
    bool autoCompact = false;
    int32_t pageSize = 1024;
    std::optional<std::vector<uint8_t>> key;
};

// Opens the database of a connection and sets it up; the connection holds it from then on.
class SqlOpenOperation final : public SqlOperation {
public:
    SqlOpenOperation(const SqlOperationOrigin& origin, SqlOpenRequest request)
        : SqlOperation(origin), request_(std::move(request)) {}

private:
    void execute() override;
    void beforeReport(vexcore::Toplevel& toplevel) override;
    // The failure of a step; the connection made so far goes again.
    void failOpen(int32_t resultCode, int32_t detailId, const char* message);
    const SqlOpenRequest request_;
    std::unique_ptr<SqlEngineConnection> engine_;
};

// Attaches another database file under a schema name, its pages under a key of its own when one is
// given; one the service created gets its user_version.
class SqlAttachOperation final : public SqlOperation {
public:
    SqlAttachOperation(const SqlOperationOrigin& origin, std::string path, std::string name, bool existed,
                       std::optional<std::vector<uint8_t>> key)
        : SqlOperation(origin), path_(std::move(path)), name_(std::move(name)), existed_(existed), key_(std::move(key)) {}

private:
    void execute() override;
    void beforeReport(vexcore::Toplevel& toplevel) override;
    const std::string path_;
    const std::string name_;
    const bool existed_;
    const std::optional<std::vector<uint8_t>> key_;
};

// Closes the database the connection gave up: its statements lose their prepared statements and an
// open transaction is rolled back first (committed for content of the oldest versions).
class SqlCloseOperation final : public SqlOperation {
public:
    SqlCloseOperation(const SqlOperationOrigin& origin, std::shared_ptr<SqlDatabase> database,
                      std::vector<std::shared_ptr<SqlPreparedState>> statements, bool rollback)
        : SqlOperation(origin), database_(std::move(database)), statements_(std::move(statements)),
          rollback_(rollback) {}

private:
    void execute() override;
    void beforeReport(vexcore::Toplevel& toplevel) override;
    std::shared_ptr<SqlDatabase> database_;
    const std::vector<std::shared_ptr<SqlPreparedState>> statements_;
    const bool rollback_;
};

// The cancel of an asynchronous connection, queued behind what was queued before it: the statements
// lose their prepared statements, an open transaction is rolled back, and the report clears the cancel.
class SqlCancelOperation final : public SqlOperation {
public:
    SqlCancelOperation(const SqlOperationOrigin& origin, std::vector<std::shared_ptr<SqlPreparedState>> statements)
        : SqlOperation(origin), statements_(std::move(statements)) {}

private:
    void execute() override;
    void beforeReport(vexcore::Toplevel& toplevel) override;
    const std::vector<std::shared_ptr<SqlPreparedState>> statements_;
};

}  // namespace lumio
