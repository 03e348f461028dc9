// A failed database operation: which operation, the details the database gave, and the detail's id and
// arguments (-1 and an empty array when there are none).
package lumio.errors {
  public dynamic class SQLError extends Error {
    SQLError.prototype.name = "SQLError";

    private var _operation:String;
    private var _details:String;
    private var _detailID:int;
    private var _detailArgs:Array;

    public function SQLError(operation:String, details:String = "", message:String = "", id:int = 0,
                             detailID:int = -1, detailArgs:Array = null) {
      super(message, id);
      name = SQLError.prototype.name;
      _operation = operation;
      _details = details == null ? "" : details;
      _detailID = detailID;
      _detailArgs = detailArgs == null ? [] : detailArgs;
    }

    public function get operation():String { return _operation; }
    public function get details():String { return _details; }
    public function get detailID():int { return _detailID; }
    public function get detailArguments():Array { return _detailArgs; }

    public function toString():String {
      var text:String = "SQLError: '" + message + "', details:'" + _details + "', operation:'" + _operation + "'";
      if (_detailID != -1) text += ", detailID:'" + _detailID + "'";
      return text;
    }
  }

  // The database operations an SQLError names.
  public final class SQLErrorOperation {
    public static const ANALYZE:String = "analyze";
    public static const ATTACH:String = "attach";
    public static const BEGIN:String = "begin";
    public static const COMPACT:String = "compact";
    public static const COMMIT:String = "commit";
    public static const CLOSE:String = "close";
    public static const DEANALYZE:String = "deanalyze";
    public static const DETACH:String = "detach";
    public static const EXECUTE:String = "execute";
    public static const OPEN:String = "open";
    public static const REENCRYPT:String = "reencrypt";
    public static const ROLLBACK:String = "rollback";
    public static const SCHEMA:String = "schema";
    public static const SET_SAVEPOINT:String = "setSavepoint";
    public static const RELEASE_SAVEPOINT:String = "releaseSavepoint";
    public static const ROLLBACK_TO_SAVEPOINT:String = "rollbackToSavepoint";
  }
}
