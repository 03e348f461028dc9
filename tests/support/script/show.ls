// A value as the tests print it: strings in double quotes, -0 apart from 0, arrays and vectors as
// [a, b] of their shown elements, undefined and null by name, anything else as its text.
package testsupport {
  public function show(value:*):String {
    if (value === undefined) return "undefined";
    if (value === null) return "null";
    if (value is String) return '"' + value + '"';
    if (value is Number && value == 0 && 1 / value < 0) return "-0";
    if (value is Array || value is Vector.<*> || value is Vector.<Number> || value is Vector.<int> ||
        value is Vector.<uint>) {
      var shown:Array = [];
      for (var i:int = 0; i < value.length; ++i) shown.push(show(value[i]));
      return "[" + shown.join(", ") + "]";
    }
    return String(value);
  }
}
