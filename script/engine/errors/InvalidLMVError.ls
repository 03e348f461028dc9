// Thrown when a movie turns out to be invalid while it plays: a class bound to a character of the
// wrong kind (error 2136).
package lumio.errors {
  public dynamic class InvalidLMVError extends Error {
    InvalidLMVError.prototype.name = "InvalidLMVError";

    public function InvalidLMVError(message:String = "", id:int = 0) {
      super(message, id);
      name = InvalidLMVError.prototype.name;
    }
  }
}
