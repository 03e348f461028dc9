// Thrown when the application lacks a permission it asked to use.
package lumio.errors {
  public dynamic class PermissionError extends Error {
    PermissionError.prototype.name = "PermissionError";

    public function PermissionError(message:String, id:int) {
      super(message, id);
      name = PermissionError.prototype.name;
    }

    public function toString():String {
      return "PermissionError: '" + message + "'";
    }
  }
}
