// RegExp: compilation and matching are native; the script half adds test (whose native half finds the
// match without exec's array unless a subclass overrides exec) and the prototype functions.
package {
  [native(cls="RegExpClass", instance="RegExpObject", methods="auto", create="class")]
  public dynamic class RegExp {
    public static const length:int = 1;

    public function RegExp(pattern:* = undefined, flags:* = undefined) {}

    public native function get source():String;
    public native function get global():Boolean;
    public native function get ignoreCase():Boolean;
    public native function get multiline():Boolean;
    public native function get dotall():Boolean;
    public native function get extended():Boolean;
    public native function get lastIndex():int;
    public native function set lastIndex(index:int):void;

    LS3 native function exec(s:String = ""):*;

    LS3 function test(s:String = ""):Boolean { return _test(s); }
    // Whether exec of s answers something other than null or undefined.
    private native function _test(s:String):Boolean;

    RegExp.prototype.toString = function():String {
      var r:RegExp = this;
      return "/" + r.source + "/" + (r.global ? "g" : "") + (r.ignoreCase ? "i" : "") + (r.multiline ? "m" : "") +
             (r.dotall ? "s" : "") + (r.extended ? "x" : "");
    };
    RegExp.prototype.exec = function(s:* = ""):* {
      var r:RegExp = this;
      return r.LS3::exec(String(s));
    };
    RegExp.prototype.test = function(s:* = ""):Boolean {
      var r:RegExp = this;
      return r.LS3::test(String(s));
    };
    Object._dontEnumPrototype(RegExp.prototype);
  }
}
