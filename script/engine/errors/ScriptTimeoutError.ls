// Thrown when a script has run for longer than the player's script time limit (error 1502, which
// scripts may catch), and when one that timed out fails to return within a second period (error
// 1503, which ends it).
package lumio.errors {
  public dynamic class ScriptTimeoutError extends Error {
    ScriptTimeoutError.prototype.name = "ScriptTimeoutError";

    public function ScriptTimeoutError(message:String = "", id:int = 0) {
      super(message, id);
      name = ScriptTimeoutError.prototype.name;
    }
  }
}
