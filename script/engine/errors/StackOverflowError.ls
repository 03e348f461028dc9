// Thrown when the native stack of the player's thread is about to run out (error 1023). Scripts may
// catch it; one that keeps overflowing without unwinding gets one it cannot catch.
package lumio.errors {
  public dynamic class StackOverflowError extends Error {
    StackOverflowError.prototype.name = "StackOverflowError";

    public function StackOverflowError(message:String = "", id:int = 0) {
      super(message, id);
      name = StackOverflowError.prototype.name;
    }
  }
}
