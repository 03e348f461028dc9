// The framework's error for a class of static members only, or an abstract base class, constructed.
package skylark.errors {
  public class AbstractClassError extends Error {
    public function AbstractClassError(message:* = "Cannot instantiate abstract class", id:* = 0) {
      super(message, id);
    }
  }
}
