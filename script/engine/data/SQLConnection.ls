// A connection to one database file (or an in-memory database): opened synchronously, when every command
// runs at once and a failure is thrown, or asynchronously, when the commands run in order on the
// connection's worker and report by events or to the Responder given with them. The public methods
// check the arguments and the connection's state; the natives run the commands.
package lumio.data {
  import lumio.errors.IllegalOperationError;
  import lumio.errors.SQLErrorOperation;
  import lumio.events.EventDispatcher;
  import lumio.events.SQLEvent;
  import lumio.events.SQLUpdateEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.lumio_file_access;
  import lumio.net.Responder;
  import lumio.utils.ByteArray;

  [native(cls="SQLConnectionClass", instance="SQLConnectionObject", methods="auto", create="instance")]
  public class SQLConnection extends EventDispatcher {
    public static const SAVEPOINT_PREFIX:String = "$nimbra_sp$";

    // Lets commit and rollback pass the transaction check while a begin or savepoint is still queued.
    private var _allowCommitRollback:Boolean = false;
    private var _savepoints:Array;
    private var _columnNameStyle:String = SQLColumnNameStyle.DEFAULT;
    private var _schemaResults:Array = [];
    private var _synchronous:Boolean = true;

    // SecurityError 3205 outside the application sandbox.
    public function SQLConnection() {
      super();
      checkSandbox();
    }

    public static function get isSupported():Boolean { return true; }

    // ---- State ---------------------------------------------------------------------------------------

    public native function get connected():Boolean;
    public native function get inTransaction():Boolean;
    public native function get totalChanges():Number;

    public function get autoCompact():Boolean { return internalPragma("auto_vacuum") == 1; }
    public function get pageSize():uint { return internalPragma("page_size"); }
    public function get cacheSize():uint { return internalPragma("cache_size"); }

    public function set cacheSize(value:uint):void {
      checkConnected();
      checkNotInTransaction();
      internalSetPragma("cache_size", int(value));
    }

    public function get lastInsertRowID():Number { return connected ? internalGetLastInsertRowID() : 0; }

    public function get columnNameStyle():String {
      return connected ? _columnNameStyle : SQLColumnNameStyle.DEFAULT;
    }

    public function set columnNameStyle(value:String):void {
      checkConnected();
      if (value == null) Error.throwError(TypeError, 2007, "columnNameStyle");
      var style:String = value == SQLColumnNameStyle.SHORT || value == SQLColumnNameStyle.LONG ?
                         value : SQLColumnNameStyle.DEFAULT;
      if (!internalSetPragma("short_column_names", style == SQLColumnNameStyle.SHORT ? 1 : 0) ||
          !internalSetPragma("full_column_names", style == SQLColumnNameStyle.LONG ? 1 : 0)) {
        Error.throwError(ArgumentError, 2004);
      }
      _columnNameStyle = style;
    }

    // Row change events are reported while anyone listens for them.
    override public function addEventListener(type:String, listener:Function, useCapture:Boolean = false,
                                              priority:int = 0, useWeakReference:Boolean = false):void {
      super.addEventListener(type, listener, useCapture, priority, useWeakReference);
      if (isUpdateType(type) && hasEventListener(type)) registerUpdateNotification();
    }

    override public function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void {
      if (isUpdateType(type) && hasEventListener(type)) unregisterUpdateNotification();
      super.removeEventListener(type, listener, useCapture);
    }

    // ---- Opening and closing -------------------------------------------------------------------------

    public function open(reference:Object = null, openMode:String = "create", autoCompact:Boolean = false,
                         pageSize:int = 1024, encryptionKey:ByteArray = null):void {
      openDatabase(reference, openMode, autoCompact, pageSize, encryptionKey, null, true);
    }

    public function openAsync(reference:Object = null, openMode:String = "create", responder:Responder = null,
                              autoCompact:Boolean = false, pageSize:int = 1024, encryptionKey:ByteArray = null):void {
      openDatabase(reference, openMode, autoCompact, pageSize, encryptionKey, responder, false);
    }

    public function close(responder:Responder = null):void {
      _allowCommitRollback = false;
      _schemaResults = [];
      internalClose(reporter(SQLEvent.CLOSE, SQLErrorOperation.CLOSE, responder));
    }

    public function attach(name:String, reference:Object = null, responder:Responder = null,
                           encryptionKey:ByteArray = null):void {
      checkName(name);
      checkConnected();
      checkNotInTransaction();
      checkKey(encryptionKey, reference);
      checkKeyNotShared(encryptionKey);
      var file:File = referencedFile(reference);
      internalAttach(name, file == null ? null : file.nativePath, file != null && file.exists, encryptionKey,
                     reporter(SQLEvent.ATTACH, SQLErrorOperation.ATTACH, responder));
    }

    public function detach(name:String, responder:Responder = null):void {
      checkName(name);
      checkConnected();
      checkNotInTransaction();
      internalExec("DETACH DATABASE ?1", [name], true, reporter(SQLEvent.DETACH, SQLErrorOperation.DETACH, responder));
    }

    // ---- Transactions ----------------------------------------------------------------------------------

    // Inside an open transaction a begin sends nothing and reports nothing. The natives decide that when
    // the begin runs: on an asynchronous connection inTransaction tells what the worker is doing now (a
    // statement reading, a page of rows left open), not what will be open when the begin's turn comes.
    public function begin(option:String = null, responder:Responder = null):void {
      checkConnected();
      if (option != null && option != SQLTransactionLockType.DEFERRED && option != SQLTransactionLockType.EXCLUSIVE &&
          option != SQLTransactionLockType.IMMEDIATE) {
        Error.throwError(ArgumentError, 3112);
      }
      var report:Function = reporter(SQLEvent.BEGIN, SQLErrorOperation.BEGIN, responder);
      internalBegin("begin " + (option == null ? "" : option) + ";",
        function(code:int, errorId:int, detailID:int, details:String, detailArgs:Array, skipped:Boolean):void {
          if (!skipped) report(code, errorId, detailID, details, detailArgs, null);
        });
      _allowCommitRollback = true;
    }

    public function commit(responder:Responder = null):void {
      checkConnected();
      checkTransactionActive();
      _allowCommitRollback = false;
      runText("commit;", SQLEvent.COMMIT, SQLErrorOperation.COMMIT, responder);
    }

    public function rollback(responder:Responder = null):void {
      checkConnected();
      checkTransactionActive();
      _allowCommitRollback = false;
      runText("rollback;", SQLEvent.ROLLBACK, SQLErrorOperation.ROLLBACK, responder);
    }

    public function setSavepoint(name:String = null, responder:Responder = null):void {
      checkConnected();
      var savepoint:String = getSavepointName(name, true);
      runText("savepoint " + savepoint + ";", SQLEvent.SET_SAVEPOINT, SQLErrorOperation.SET_SAVEPOINT, responder);
      _allowCommitRollback = true;
    }

    public function releaseSavepoint(name:String = null, responder:Responder = null):void {
      checkConnected();
      checkTransactionActive();
      var savepoint:String = getSavepointName(name, false);
      runText("release savepoint " + savepoint + ";", SQLEvent.RELEASE_SAVEPOINT,
              SQLErrorOperation.RELEASE_SAVEPOINT, responder);
    }

    public function rollbackToSavepoint(name:String = null, responder:Responder = null):void {
      checkConnected();
      checkTransactionActive();
      var savepoint:String = getSavepointName(name, false);
      runText("rollback to " + savepoint + ";", SQLEvent.ROLLBACK_TO_SAVEPOINT,
              SQLErrorOperation.ROLLBACK_TO_SAVEPOINT, responder);
    }

    // ---- Maintenance -------------------------------------------------------------------------------------

    public function analyze(resourceName:String = null, responder:Responder = null):void {
      checkConnected();
      runText(resourceName == null ? "analyze;" : "ANALYZE " + quotedIdentifier(resourceName) + ";", SQLEvent.ANALYZE,
              SQLErrorOperation.ANALYZE, responder);
    }

    public function deanalyze(responder:Responder = null):void {
      checkConnected();
      checkNotInTransaction();
      runText("delete from sqlite_stat1;", SQLEvent.DEANALYZE, SQLErrorOperation.DEANALYZE, responder);
    }

    public function compact(responder:Responder = null):void {
      checkConnected();
      checkNotInTransaction();
      // A failed compact reports no engine details.
      internalExec("vacuum;", null, false, reporter(SQLEvent.COMPACT, SQLErrorOperation.COMPACT, responder));
    }

    public function reencrypt(newEncryptionKey:ByteArray, responder:Responder = null):void {
      checkConnected();
      checkNotInTransaction();
      checkKey(newEncryptionKey, new Object());
      if (newEncryptionKey == null) Error.throwError(ArgumentError, 2007, "newEncryptionKey");
      internalRekey(newEncryptionKey, reporter(SQLEvent.REENCRYPT, SQLErrorOperation.REENCRYPT, responder));
    }

    // Stops what runs and rolls back an open transaction; "cancel" follows on an asynchronous connection.
    public function cancel(responder:Responder = null):void {
      checkConnected();
      if (internalCancel(reporter(SQLEvent.CANCEL, null, responder))) {
        runText("rollback;", SQLEvent.ROLLBACK, SQLErrorOperation.ROLLBACK, responder);
      }
    }

    // ---- Schema ----------------------------------------------------------------------------------------

    public function loadSchema(type:Class = null, name:String = null, database:String = "main",
                               includeColumnSchema:Boolean = true, responder:Responder = null):void {
      checkConnected();
      var typeName:String = null;
      if (type == SQLIndexSchema) typeName = "index";
      else if (type == SQLTableSchema) typeName = "table";
      else if (type == SQLTriggerSchema) typeName = "trigger";
      else if (type == SQLViewSchema) typeName = "view";
      else if (type != null) Error.throwError(ArgumentError, 3111);
      var self:SQLConnection = this;
      var synchronous:Boolean = _synchronous;
      // A background load hands its objects over in batches (code -1) before the completion.
      var gathered:SQLSchemaResult = new SQLSchemaResult(null, null, null, null);
      internalLoadSchema(typeName, name, database, includeColumnSchema,
        function(code:int, errorId:int, detailID:int, details:String, detailArgs:Array, outcome:*):void {
          if (code == -1) {
            addSchemaObjects(gathered, database, outcome);
            return;
          }
          var result:SQLSchemaResult = null;
          if (code == 0) {
            result = gathered;
            addSchemaObjects(result, database, outcome);
            if (responder == null) _schemaResults.push(result);
          }
          SQLService.report(self, synchronous, SQLEvent.SCHEMA, SQLErrorOperation.SCHEMA, responder, code, errorId,
                            detailID, details, detailArgs, result);
        });
    }

    public function getSchemaResult():SQLSchemaResult {
      return _schemaResults.length == 0 ? null : _schemaResults.pop();
    }

    // ---- For SQLStatement ------------------------------------------------------------------------------

    internal function get synchronous():Boolean { return _synchronous; }

    // ---- Checks ----------------------------------------------------------------------------------------

    private function checkConnected():void {
      if (!connected) Error.throwError(IllegalOperationError, 3104);
    }

    private function checkNotInTransaction():void {
      if (inTransaction) Error.throwError(IllegalOperationError, 3103);
    }

    private function checkTransactionActive():void {
      if (!_allowCommitRollback && !inTransaction) Error.throwError(IllegalOperationError, 3105);
    }

    // A key must have 16 bytes, and an in-memory database takes none.
    private function checkKey(key:ByteArray, reference:Object):void {
      if (key == null) return;
      if (key.length != 16) Error.throwError(ArgumentError, 3140);
      if (reference == null) Error.throwError(ArgumentError, 3141);
    }

    // A key whose bytes another worker holds could change under the database.
    private function checkKeyNotShared(key:ByteArray):void {
      if (key != null && key.shareable && keyStorageShared(key)) Error.throwError(ArgumentError, 3735);
    }

    private function checkName(name:String):void {
      if (name == null || name.length == 0) Error.throwError(ArgumentError, 3102);
    }

    // A generated name comes from the stack of unnamed savepoints; the result is a quoted identifier.
    private function getSavepointName(name:String, push:Boolean):String {
      if (name == null) {
        if (_savepoints == null) _savepoints = [];
        if (push) {
          name = SAVEPOINT_PREFIX + _savepoints.length;
          _savepoints.push(name);
        } else {
          name = _savepoints.length == 0 ? "" : _savepoints.pop();
        }
      } else if (name.length == 0) {
        Error.throwError(ArgumentError, 3102);
      }
      return quotedIdentifier(name);
    }

    private static function quotedIdentifier(name:String):String {
      return "\"" + name.split("\"").join("\"\"") + "\"";
    }

    private static function isUpdateType(type:String):Boolean {
      return type == SQLUpdateEvent.UPDATE || type == SQLUpdateEvent.INSERT || type == SQLUpdateEvent.DELETE;
    }

    // The File a database reference names; null for an in-memory database. A database that may be
    // written never lies under the application directory.
    private static function referencedFile(reference:Object, writable:Boolean = true):File {
      if (reference == null) return null;
      var file:File = reference as File;
      if (file == null) Error.throwError(ArgumentError, 3113);
      if (writable) file.lumio_file_access::checkUpdate();
      return file;
    }

    private function openDatabase(reference:Object, openMode:String, autoCompact:Boolean, pageSize:int,
                                  encryptionKey:ByteArray, responder:Responder, synchronous:Boolean):void {
      if (connected) Error.throwError(IllegalOperationError, 3101);
      checkKey(encryptionKey, reference);
      var flags:int;
      if (openMode == SQLMode.READ) flags = 1;
      else if (openMode == SQLMode.CREATE) flags = 6;
      else if (openMode == SQLMode.UPDATE) flags = 2;
      else Error.throwError(ArgumentError, 3114);
      if (pageSize % 8 != 0 || pageSize < 512 || pageSize > 32768 || (flags == 1 && pageSize != 1024)) {
        Error.throwError(ArgumentError, 3139);
      }
      checkKeyNotShared(encryptionKey);
      var file:File = referencedFile(reference, flags != 1);
      var path:String = file == null ? null : file.nativePath;
      var existed:Boolean = file != null && file.exists;
      _synchronous = synchronous;
      internalOpen(path, existed, flags, autoCompact, pageSize, encryptionKey, synchronous,
                   reporter(SQLEvent.OPEN, SQLErrorOperation.OPEN, responder));
    }

    private function runText(sql:String, kind:String, operation:String, responder:Responder):void {
      internalExec(sql, null, true, reporter(kind, operation, responder));
    }

    // The function an operation reports its outcome to.
    private function reporter(kind:String, operation:String, responder:Responder):Function {
      var self:SQLConnection = this;
      var synchronous:Boolean = _synchronous;
      return function(code:int, errorId:int, detailID:int, details:String, detailArgs:Array, outcome:*):void {
        SQLService.report(self, synchronous, kind, operation, responder, code, errorId, detailID, details, detailArgs);
      };
    }

    // Adds the schema objects of a load to result, each with its columns when they were loaded.
    private static function addSchemaObjects(result:SQLSchemaResult, database:String, objects:Array):void {
      for each (var entry:Array in objects) {
        var columns:Array = null;
        if (entry[4] != null) {
          columns = [];
          for each (var c:Array in entry[4]) columns.push(new SQLColumnSchema(c[0], c[1], c[2], c[3], c[4], c[5]));
        }
        switch (entry[0]) {
          case "table": result.tables.push(new SQLTableSchema(database, entry[1], entry[2], columns)); break;
          case "view": result.views.push(new SQLViewSchema(database, entry[1], entry[2], columns)); break;
          case "index": result.indices.push(new SQLIndexSchema(database, entry[1], entry[2], entry[3])); break;
          case "trigger": result.triggers.push(new SQLTriggerSchema(database, entry[1], entry[2], entry[3])); break;
        }
      }
    }

    // ---- Natives ---------------------------------------------------------------------------------------

    private native function checkSandbox():void;
    private native function keyStorageShared(key:ByteArray):Boolean;
    private native function internalOpen(path:String, existed:Boolean, flags:int, autoCompact:Boolean, pageSize:int,
                                         key:ByteArray, synchronous:Boolean, done:Function):void;
    private native function internalExec(sql:String, values:Array, collectDetails:Boolean, done:Function):void;
    private native function internalBegin(sql:String, done:Function):void;
    private native function internalAttach(name:String, path:String, existed:Boolean, key:ByteArray,
                                           done:Function):void;
    private native function internalClose(done:Function):void;
    private native function internalRekey(key:ByteArray, done:Function):void;
    private native function internalCancel(done:Function):Boolean;
    private native function internalLoadSchema(type:String, name:String, database:String,
                                               includeColumnSchema:Boolean, done:Function):void;
    private native function internalPragma(name:String):Number;
    private native function internalSetPragma(name:String, value:int):Boolean;
    private native function internalGetLastInsertRowID():Number;
    private native function registerUpdateNotification():void;
    private native function unregisterUpdateNotification():void;
  }
}
