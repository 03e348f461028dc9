// A whole number as "0x" and upper-case hexadecimal digits, padded with zeros to `digits`.
package testsupport {
  public function hex(value:uint, digits:int = 8):String {
    var text:String = value.toString(16).toUpperCase();
    while (text.length < digits) text = "0" + text;
    return "0x" + text;
  }
}
