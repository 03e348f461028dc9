// The framework's error for an operation the object's kind does not provide.
package skylark.errors {
  public class NotSupportedError extends Error {
    public function NotSupportedError(message:* = "", id:* = 0) {
      super(message, id);
    }
  }
}
