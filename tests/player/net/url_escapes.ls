// escapeMultiByte and unescapeMultiByte, escape and unescape, and URLVariables, against tables that
// Python's urllib.parse made once (make_url_escapes.py prints them); then the decoders' own rules for
// invalid and cut escapes.
package {
  import lumio.display.MovieClip;
  import lumio.net.URLVariables;
  import lumio.utils.escapeMultiByte;
  import lumio.utils.unescapeMultiByte;

  public class url_escapes extends MovieClip {
    public function url_escapes() {
      var multiByte:Array = [
        ["", ""],
        ["a b", "a%20b"],
        ["caf\u00e9 \u20ac", "caf%C3%A9%20%E2%82%AC"],
        ["100% & more=yes?", "100%25%20%26%20more%3Dyes%3F"],
        ["\u4e2d\u6587/\ud83d\ude80", "%E4%B8%AD%E6%96%87%2F%F0%9F%9A%80"],
        ["LlzcaHe4wo", "LlzcaHe4wo"],
        [":O\\", "%3AO%5C"],
        ["Z_g", "Z%5Fg"],
        [".Ia7QC=Z\u00e9G", "%2EIa7QC%3DZ%C3%A9G"],
        ["k/=^<~", "k%2F%3D%5E%3C%7E"],
        [",y\" Vhy-", "%2Cy%22%20Vhy%2D"],
        ["SXHg", "SXHg"],
        ["[*", "%5B%2A"],
      ];
      var ascii:Array = [
        ["hello world", "hello%20world"],
        ["a+b/c@d*e", "a+b/c@d*e"],
        ["~tilde_under-dash.dot", "%7Etilde_under-dash.dot"],
        [" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", "%20%21%22%23%24%25%26%27%28%29*+%2C-./0123456789%3A%3B%3C%3D%3E%3F@ABCDEFGHIJKLMNOPQRSTUVWXYZ%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D%7E"],
      ];
      var variables:Array = [
        ["bHhse=Z%214d%2A&y=", [["bHhse", "Z!4d*"], ["y", ""]]],
        ["s=z&U=%27%5CF&%23Pl1=C%21t%5E", [["s", "z"], ["U", "'\\F"], ["#Pl1", "C!t^"]]],
        ["qT=%7C&%25=OF&P%3AiOa=%3Fs", [["qT", "|"], ["%", "OF"], ["P:iOa", "?s"]]],
        ["XnKnG=V%23&qs=m%28%5Ekq&%29Y%5Dd=%7Buz9K", [["XnKnG", "V#"], ["qs", "m(^kq"], [")Y]d", "{uz9K"]]],
        ["K6%7C%25x=9dfK", [["K6|%x", "9dfK"]]],
      ];
      var failures:int = 0;
      for each (var row:Array in multiByte) {
        if (escapeMultiByte(row[0]) != row[1]) { trace("escapeMultiByte", row[0], escapeMultiByte(row[0])); ++failures; }
        if (unescapeMultiByte(row[1]) != row[0]) { trace("unescapeMultiByte", row[1], unescapeMultiByte(row[1])); ++failures; }
      }
      for each (row in ascii) {
        if (escape(row[0]) != row[1]) { trace("escape", row[0], escape(row[0])); ++failures; }
        if (unescape(row[1]) != row[0]) { trace("unescape", row[1], unescape(row[1])); ++failures; }
      }
      for each (row in variables) {
        var decoded:URLVariables = new URLVariables(row[0]);
        for each (var pair:Array in row[1]) {
          if (decoded[pair[0]] != pair[1]) { trace("URLVariables", row[0], pair[0], decoded[pair[0]]); ++failures; }
        }
      }
      trace("table rows", multiByte.length + ascii.length + variables.length, "failures", failures);

      // Invalid escapes lose the percent sign and what it covers; a cut escape at the end is dropped.
      trace(unescapeMultiByte("%41%zz%42"), unescapeMultiByte("x%4"), "[" + unescapeMultiByte("%") + "]");
      trace(escapeMultiByte(null), unescapeMultiByte(null));
    }
  }
}
