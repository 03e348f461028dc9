// Database operations: one finished (SQLEvent) and a row changed (SQLUpdateEvent). Both print as
// plain events.
package lumio.events {
  public class SQLEvent extends Event {
    public static const ANALYZE:String = "analyze";
    public static const ATTACH:String = "attach";
    public static const BEGIN:String = "begin";
    public static const CANCEL:String = "cancel";
    public static const COMPACT:String = "compact";
    public static const CLOSE:String = "close";
    public static const COMMIT:String = "commit";
    public static const DEANALYZE:String = "deanalyze";
    public static const DETACH:String = "detach";
    public static const OPEN:String = "open";
    public static const REENCRYPT:String = "reencrypt";
    public static const ROLLBACK:String = "rollback";
    public static const RESULT:String = "result";
    public static const RELEASE_SAVEPOINT:String = "releaseSavepoint";
    public static const ROLLBACK_TO_SAVEPOINT:String = "rollbackToSavepoint";
    public static const SCHEMA:String = "schema";
    public static const SET_SAVEPOINT:String = "setSavepoint";

    public function SQLEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false) {
      super(type, bubbles, cancelable);
    }

    override public function clone():Event {
      return new SQLEvent(type, bubbles, cancelable);
    }
  }

  public class SQLUpdateEvent extends Event {
    public static const UPDATE:String = "update";
    public static const INSERT:String = "insert";
    public static const DELETE:String = "delete";

    private var _rowID:Number;
    private var _table:String;

    public function SQLUpdateEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                   table:String = null, rowID:Number = 0) {
      super(type, bubbles, cancelable);
      _table = table;
      _rowID = rowID;
    }

    public function get table():String { return _table; }
    public function get rowID():Number { return _rowID; }

    override public function clone():Event {
      return new SQLUpdateEvent(type, bubbles, cancelable, table, rowID);
    }
  }
}
