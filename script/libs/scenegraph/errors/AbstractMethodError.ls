// The framework's error for a base method that a subclass must override, called.
package skylark.errors {
  public class AbstractMethodError extends Error {
    public function AbstractMethodError(message:* = "Method needs to be implemented in subclass", id:* = 0) {
      super(message, id);
    }
  }
}
