// One SQL statement of a connection: its text, its parameters by name or index, and its executions,
// whose rows come back as objects of the item class in SQLResults (by page with a prefetch count).
package lumio.data {
  import lumio.errors.IllegalOperationError;
  import lumio.errors.SQLErrorOperation;
  import lumio.events.EventDispatcher;
  import lumio.events.SQLEvent;
  import lumio.net.Responder;

  [native(cls="SQLStatementClass", instance="SQLStatementObject", methods="auto", create="instance")]
  public class SQLStatement extends EventDispatcher {
    private var _sql:String = "";
    private var _params:Object = new Object();
    // The text changed while a statement was prepared: the next execution prepares anew.
    private var _finalize:Boolean = false;
    private var _connection:SQLConnection;
    private var _itemClass:Class = Object;
    private var _results:Array = [];
    // The rows of the call in progress, across the pages of a paged result.
    private var _data:Array;

    // SecurityError 3205 outside the application sandbox.
    public function SQLStatement() {
      super();
      checkSandbox();
    }

    public function get executing():Boolean { return isExecuting(); }
    public function get parameters():Object { return _params; }
    public function get text():String { return _sql; }

    public function set text(value:String):void {
      if (value == _sql) return;
      if (executing) Error.throwError(IllegalOperationError, 3106);
      _finalize = prepared;
      if (value == null) Error.throwError(TypeError, 1009);
      _sql = value.replace(/\r/g, "\n");
    }

    public function get sqlConnection():SQLConnection { return _connection; }

    public function set sqlConnection(value:SQLConnection):void {
      if (value == _connection) return;
      if (executing) Error.throwError(IllegalOperationError, 3106);
      _connection = value;
      attachConnection(value);
    }

    public function get itemClass():Class { return _itemClass; }

    public function set itemClass(value:Class):void {
      _itemClass = value == null ? Object : value;
    }

    public native function get prepared():Boolean;

    public function clearParameters():void { _params = new Object(); }

    public function execute(prefetch:int = -1, responder:Responder = null):void {
      checkReady();
      if (_finalize) checkComplete();
      _data = null;
      internalExecute(_sql, SQLService.parameterEntries(_params), _finalize, prefetch, reporter(responder));
      _finalize = false;
    }

    public function next(prefetch:int = -1, responder:Responder = null):void {
      if (!executing) Error.throwError(IllegalOperationError, 3107, "SQLStatement.next");
      _data = null;
      internalNext(prefetch, reporter(responder));
    }

    public function cancel():void {
      if (executing) internalCancel();
    }

    // The newest result not yet taken; null when none is left.
    public function getResult():SQLResult {
      return _results.length == 0 ? null : _results.pop();
    }

    private function checkReady():void {
      if (executing) Error.throwError(IllegalOperationError, 3110);
      checkAllowed();
    }

    private function checkAllowed():void {
      if (_sql == null || _sql.length == 0) Error.throwError(IllegalOperationError, 3108);
      if (_connection == null) Error.throwError(IllegalOperationError, 3109);
      if (!_connection.connected) Error.throwError(IllegalOperationError, 3104);
    }

    // Text that does not end a complete statement gets its closing semicolon.
    private function checkComplete():void {
      if (!isSQLComplete(_sql)) _sql += ";";
    }

    // The function an execution reports to: batches of rows that come ahead (code -1) are kept; at the
    // end its row changes go to the connection first, then the rows become a result for the responder
    // or the "result" event.
    private function reporter(responder:Responder):Function {
      var self:SQLStatement = this;
      var connection:SQLConnection = _connection;
      var synchronous:Boolean = connection.synchronous;
      return function(code:int, errorId:int, detailID:int, details:String, detailArgs:Array, outcome:*):void {
        if (code == -1) {
          if (_data == null) _data = [];
          SQLService.appendRows(outcome, _itemClass, _data);
          return;
        }
        SQLService.dispatchChanges(connection, outcome[6]);
        if (code != 0) {
          _data = null;
          SQLService.report(self, synchronous, SQLEvent.RESULT, SQLErrorOperation.EXECUTE, responder, code, errorId,
                            detailID, details, detailArgs);
          return;
        }
        if (outcome[2] != null) {
          if (_data == null) _data = [];
          SQLService.appendRows(outcome, _itemClass, _data);
        }
        var result:SQLResult = new SQLResult(_data, outcome[3], outcome[5], outcome[4]);
        _data = null;
        if (responder == null) _results.push(result);
        SQLService.report(self, synchronous, SQLEvent.RESULT, SQLErrorOperation.EXECUTE, responder, 0, 0, -1, null,
                          null, responder == null ? null : result);
      };
    }

    private native function checkSandbox():void;
    private native function attachConnection(connection:SQLConnection):void;
    private native function isExecuting():Boolean;
    private native function isSQLComplete(text:String):Boolean;
    private native function internalExecute(sql:String, parameters:Array, textChanged:Boolean, prefetch:int,
                                            done:Function):void;
    private native function internalNext(prefetch:int, done:Function):void;
    private native function internalCancel():void;
  }
}
