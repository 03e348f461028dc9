// What SharedObject.flush answers: the data was written, or the store waits for more room.
package lumio.net {
  public final class SharedObjectFlushStatus {
    public static const FLUSHED:String = "flushed";
    public static const PENDING:String = "pending";
  }
}
