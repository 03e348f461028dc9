// An error as the tests print it: its class without the package, its id and its message
// ("RangeError 1125: Index 3 is out of range"); any other thrown value as its text.
package testsupport {
  import lumio.utils.getQualifiedClassName;

  public function errorText(thrown:*):String {
    var error:Error = thrown as Error;
    if (error == null) return "thrown " + show(thrown);
    var name:String = getQualifiedClassName(error);
    var cut:int = name.lastIndexOf("::");
    return (cut >= 0 ? name.substr(cut + 2) : name) + " " + error.errorID + ": " + error.message;
  }
}
