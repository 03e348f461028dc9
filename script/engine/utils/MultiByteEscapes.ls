// Percent escapes of a string's bytes (UTF-8, or the system code page with System.useCodePage), and
// their reverse. A null argument is the text "null".
package lumio.utils {
  public native function escapeMultiByte(value:String):String;
  public native function unescapeMultiByte(value:String):String;
}
