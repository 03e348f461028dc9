// The constants the database classes take: open modes, column name styles, transaction lock types and
// collation types.
package lumio.data {
  public final class SQLMode {
    public static const CREATE:String = "create";
    public static const READ:String = "read";
    public static const UPDATE:String = "update";
  }

  public final class SQLColumnNameStyle {
    public static const DEFAULT:String = "default";
    public static const LONG:String = "long";
    public static const SHORT:String = "short";
  }

  public final class SQLTransactionLockType {
    public static const DEFERRED:String = "deferred";
    public static const EXCLUSIVE:String = "exclusive";
    public static const IMMEDIATE:String = "immediate";
  }

  public final class SQLCollationType {
    public static const BINARY:String = "binary";
    public static const NO_CASE:String = "noCase";
  }
}
