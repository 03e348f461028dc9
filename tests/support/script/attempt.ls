// Runs `action` and traces one line: the label and what the action returned (through show), or the
// label, "threw" and the error's text (errorText).
package testsupport {
  public function attempt(label:String, action:Function):void {
    var result:*;
    try {
      result = action();
    } catch (thrown:*) {
      trace(label, "threw", errorText(thrown));
      return;
    }
    trace(label, show(result));
  }
}
