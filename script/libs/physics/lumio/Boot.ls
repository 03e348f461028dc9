// The boot clip of the physics engine's language support. Its class initialisation extends the
// builtin Array and String prototypes with copy, insert, remove, iterator, filter, map and charCodeAt;
// its statics turn any value into text (__string_rec, behind Std.string), test types and keep an
// on-screen trace field; its start-up waits for a stage of non-zero size before init. The physics
// program runs only the class initialisation, __string_rec and lastError; the rest must link.
package lumio {
  import lumio.display.MovieClip;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.filters.GlowFilter;
  import lumio.text.TextField;
  import lumio.text.TextFieldAutoSize;
  import lumio.text.TextFormat;
  import lumio.utils.getQualifiedClassName;
  import lumio.utils.setTimeout;

  public class Boot extends MovieClip {
    public static var tf:TextField = null;
    public static var lines:Array = null;
    public static var lastError:Error = null;
    public static var skip_constructor:Boolean = false;

    // The values __string_rec is formatting, outermost first: a value met again inside itself is
    // written as CYCLE instead of formatted without end.
    private static var formatting:Array = [];
    public static const CYCLE:String = "<cycle>";

    // The builtin prototypes' extensions, installed once when the class is initialised. A call of
    // filter or map on an array reaches the builtin methods; a lookup that reaches the prototype (an
    // untyped receiver's) finds these versions, which call a one-argument callback with the element.
    {
      Array.prototype.copy = function():Array {
        return this.slice();
      };
      Array.prototype.insert = function(i:*, x:*):void {
        this.splice(i, 0, x);
      };
      Array.prototype.remove = function(obj:*):Boolean {
        var idx:int = int(this.indexOf(obj));
        if (idx == -1) return false;
        this.splice(idx, 1);
        return true;
      };
      Array.prototype.iterator = function():Object {
        var arr:Array = this;
        var cur:int = 0;
        return {hasNext: function():Boolean { return cur < int(arr.length); },
                next: function():* { var at:int = cur; cur = at + 1; return arr[at]; }};
      };
      Array.prototype.setPropertyIsEnumerable("copy", false);
      Array.prototype.setPropertyIsEnumerable("insert", false);
      Array.prototype.setPropertyIsEnumerable("remove", false);
      Array.prototype.setPropertyIsEnumerable("iterator", false);
      // The physics code's callbacks take the element alone; a callback that asks for more (the
      // builtin's element, index and array, as other libraries' callbacks do when their receiver is
      // untyped and the lookup reaches the prototype) goes to the builtin method.
      Array.prototype["filter"] = function(f:Function, thisObject:* = null):Array {
        var self:Array = this;
        if (f.length > 1) return self.LS3::filter(f, thisObject);
        var a:Array = [];
        var n:int = int(self.length);
        for (var i:int = 0; i < n; i++) {
          if (f(self[i])) a.push(self[i]);
        }
        return a;
      };
      Array.prototype["map"] = function(f:Function, thisObject:* = null):Array {
        var self:Array = this;
        if (f.length > 1) return self.LS3::map(f, thisObject);
        var a:Array = [];
        var n:int = int(self.length);
        for (var i:int = 0; i < n; i++) a.push(f(self[i]));
        return a;
      };
      Array.prototype.setPropertyIsEnumerable("map", false);
      Array.prototype.setPropertyIsEnumerable("filter", false);
      String.prototype.charCodeAt = function(i:*):* {
        var code:Number = String(this).LS3::charCodeAt(Number(i));
        return isNaN(code) ? null : int(code);
      };
      skip_constructor = false;
    }

    public function Boot() {
      super();
    }

    public function start():void {
      var c:MovieClip = Lib.current;
      try {
        if (c == this && c.stage != null && c.stage.align == "") c.stage.align = "TOP_LEFT";
      } catch (ignored:*) {
      }
      if (c.stage == null) {
        c.addEventListener(Event.ADDED_TO_STAGE, doInitDelay);
      } else if (c.stage.stageWidth == 0 || c.stage.stageHeight == 0) {
        setTimeout(start, 1);
      } else {
        init();
      }
    }

    public function init():void {
      lastError = new Error("", 0);
      throw "assert";
    }

    public function doInitDelay(_:*):void {
      Lib.current.removeEventListener(Event.ADDED_TO_STAGE, doInitDelay);
      start();
    }

    // The tag of an enumeration value, with its parameters' texts in parentheses when it has any.
    public static function enum_to_string(e:Object):String {
      var params:Array = e.params;
      if (params == null) return String(e.tag);
      var texts:Array = [];
      for (var i:int = 0; i < params.length; i++) texts.push(__string_rec(params[i], ""));
      return String(e.tag) + "(" + texts.join(",") + ")";
    }

    // Whether `v` is of type `t`; every value is of type Dynamic; false for anything that is no type.
    public static function __instanceof(v:*, t:*):Boolean {
      try {
        if (t == Dynamic) return true;
        return v is t;
      } catch (ignored:*) {
      }
      return false;
    }

    public static function __clear_trace():void {
      if (tf == null) return;
      tf.parent.removeChild(tf);
      tf = null;
      lines = null;
    }

    public static function __set_trace_color(rgb:uint):void {
      var field:TextField = getTrace();
      field.textColor = rgb;
      field.filters = [];
    }

    // The trace field, made on first use in the stage's inverse colour with a glow of it, and put on
    // top of the root clip's stage (or of the clip itself without one) at every call.
    public static function getTrace():TextField {
      var mc:MovieClip = Lib.current;
      if (tf == null) {
        tf = new TextField();
        var bg:int = mc.stage != null ? int(mc.stage.color) : 0;
        tf.textColor = 0xFFFFFF - bg;
        tf.filters = [new GlowFilter(bg, 1.0, 2.0, 2.0, 20.0, 1, false, false)];
        var format:TextFormat = tf.getTextFormat(-1, -1);
        format.font = "_sans";
        tf.defaultTextFormat = format;
        tf.selectable = false;
        tf.width = mc.stage != null ? mc.stage.stageWidth : 800;
        tf.autoSize = TextFieldAutoSize.LEFT;
        tf.mouseEnabled = false;
      }
      if (mc.stage != null) mc.stage.addChild(tf);
      else mc.addChild(tf);
      return tf;
    }

    // One trace line ("File.ls:12: text", "(null): text" without a position), its custom parameters
    // after commas; the earliest lines go while the field is taller than the stage, the latest stays.
    public static function __trace(v:*, pos:Object):void {
      var field:TextField = getTrace();
      var head:String = pos == null ? "(null)" : String(pos.fileName) + ":" + int(pos.lineNumber);
      if (lines == null) lines = [];
      var text:String = head + ": " + __string_rec(v, "");
      if (pos != null && pos.customParams != null) {
        var custom:Array = pos.customParams;
        for (var i:int = 0; i < custom.length; i++) text += "," + __string_rec(custom[i], "");
      }
      lines = lines.concat(text.split("\n"));
      field.text = lines.join("\n");
      var stage:Stage = Lib.current.stage;
      if (stage == null) return;
      while (lines.length > 1 && field.height > stage.stageHeight) {
        lines.shift();
        field.text = lines.join("\n");
      }
    }

    // The text of a value: plain objects as "{ name : value, ... }" (or the text of their own toString),
    // arrays as "[a,b]", functions as "<function>", undefined as "null", anything else as String
    // makes it. `str` is handed on and unused. A value already being formatted further out is CYCLE.
    public static function __string_rec(v:*, str:String):String {
      var name:String = getQualifiedClassName(v);
      if (name == "Array" && v == Array) return "#Array";
      if (name != "Object" && name != "Array") {
        var kind:String = typeof v;
        if (kind == "function") return "<function>";
        if (kind == "undefined") return "null";
        return String(v);
      }
      if (formatting.indexOf(v) >= 0) return CYCLE;
      formatting.push(v);
      try {
        return name == "Object" ? objectText(v, str) : arrayText(v, str);
      } finally {
        formatting.pop();
      }
      return null;
    }

    private static function objectText(v:*, str:String):String {
      var keys:Array = [];
      for (var key:* in v) keys.push(key);
      var n:int = keys.length;
      var text:String = "{";
      var first:Boolean = true;
      for (var i:int = 0; i < n; i++) {
        var k:String = String(keys[i]);
        if (k == "toString") {
          try {
            return String(v.toString());
          } catch (ignored:*) {
          }
        }
        if (!first) text += ",";
        first = false;
        text += " " + k + " : " + __string_rec(v[k], str);
      }
      if (!first) text += " ";
      return text + "}";
    }

    private static function arrayText(v:*, str:String):String {
      var a:Array = v;
      var n:int = a.length;
      var text:String = "[";
      for (var i:int = 0; i < n; i++) {
        if (i > 0) text += ",";
        text += __string_rec(a[i], str);
      }
      return text + "]";
    }

    public static function __unprotect__(s:String):String {
      return s;
    }
  }
}
