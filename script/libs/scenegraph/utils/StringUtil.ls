// Placeholder formatting, trimming and fresh copies of strings.
package skylark.utils {
  import skylark.errors.AbstractClassError;

  public class StringUtil {
    public function StringUtil() {
      throw new AbstractClassError();
    }

    // Replaces every "{i}" by argument i, for i in ascending order; each pass reads the text the
    // previous one made, so a placeholder inserted by an earlier argument is replaced later.
    public static function format(format:String, ...rest):String {
      for (var i:int = 0; i < rest.length; ++i) {
        format = format.replace(new RegExp("\\{" + i + "\\}", "g"), rest[i]);
      }
      return format;
    }

    // The same text in a newly built string that shares no storage with the argument.
    public static function clean(string:String):String {
      return ("_" + string).substr(1);
    }

    // Characters up to 0x20 are white space; every other character, wide spaces too, is content.
    public static function trimStart(string:String):String {
      return string.substr(contentStart(string));
    }

    public static function trimEnd(string:String):String {
      return string.substring(0, contentEnd(string, 0) + 1);
    }

    public static function trim(string:String):String {
      var start:int = contentStart(string);
      return string.substring(start, contentEnd(string, start) + 1);
    }

    private static function contentStart(string:String):int {
      var length:int = string.length;
      var start:int = 0;
      while (start < length && string.charCodeAt(start) <= 0x20) ++start;
      return start;
    }

    // The last content index at or after `from`, or from - 1 when there is none.
    private static function contentEnd(string:String, from:int):int {
      var end:int = string.length - 1;
      while (end >= from && string.charCodeAt(end) <= 0x20) --end;
      return end;
    }
  }
}
