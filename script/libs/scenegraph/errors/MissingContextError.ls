// The framework's error for an operation that needs the GPU context, without one.
package skylark.errors {
  public class MissingContextError extends Error {
    public function MissingContextError(message:* = "Skylark context is missing", id:* = 0) {
      super(message, id);
    }
  }
}
