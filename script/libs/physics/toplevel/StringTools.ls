// Hexadecimal text of whole numbers, for the physics API's group and mask texts.
package {
  public class StringTools {
    public function StringTools() {}

    // `n` as an unsigned 32-bit value in upper-case hexadecimal, padded with zeros to `digits` (no
    // padding when it is null or not a number); never shortened.
    public static function hex(n:int, digits:* = null):String {
      var text:String = uint(n).toString(16).toUpperCase();
      if (digits == null) return text;
      while (text.length < digits) text = "0" + text;
      return text;
    }
  }
}
