// The XML and JavaScript forms values cross to a container in: a table of values written to the XML
// form, read back and compared; the writers' exact texts; the invocation reader; exceptions both ways.
package {
  import lumio.display.MovieClip;
  import lumio.external.ExternalInterface;

  public class external_marshalling extends MovieClip {
    public function external_marshalling() {
      var values:Array = ["", "a<b&'c'", "q\"uote > end", 0, -12.5, 1e21, NaN, true, false, null, undefined,
                          new Date(0), new Date(1234567890123), [1, "x"], [], [[2], {k: "v"}],
                          {name: "n", count: 3, nested: {deep: [true]}}];
      for each (var value:* in values) {
        var xml:String = ExternalInterface._toXML(value);
        var back:* = ExternalInterface._toAS(XML(xml));
        trace(xml, "->", shown(back), shown(back) == shown(value) ? "same" : "DIFFERENT");
      }
      var args:String = ExternalInterface._argumentsToXML([1, "two", [3]]);
      trace(args, "->", shown(ExternalInterface._argumentsToAS(XML(args))));
      trace("function", ExternalInterface._toXML(function():void {}), "empty", ExternalInterface._toXML({}));
      trace("escape", ExternalInterface._escapeXML("&<>\"'"));
      trace("unknown element", ExternalInterface._toAS(<nothing>1</nothing>));
      attempt("toAS null", function():* { return ExternalInterface._toAS(null); });
      attempt("toAS undefined", function():* { return ExternalInterface._toAS(undefined); });
      attempt("object with length", function():* { return ExternalInterface._toXML({length: 1}); });

      var js:Array = [null, undefined, [1, [2]], new Date(5), "say \"hi\"\n\\", 2.5, true, {a: 1}];
      for each (var v:* in js) trace("js", ExternalInterface._toJS(v));
      trace("script", ExternalInterface._callScript(null, "f", [1]));
      trace("script id", ExternalInterface._callScript("player", "g", ["s", null]));

      var error:Error = new Error("broken");
      trace("error as object", ExternalInterface._toXML(error));
      attempt("exception read", function():* { return ExternalInterface._toAS(<exception>bad</exception>); });
      trace("callIn xml", ExternalInterface._callIn(add, "<invoke name=\"add\" returntype=\"xml\"><arguments><number>2</number><number>3</number></arguments></invoke>", null));
      trace("callIn js", ExternalInterface._callIn(add, "<invoke name=\"add\" returntype=\"javascript\"><arguments><string>a</string><string>b</string></arguments></invoke>", null));
      trace("callIn args", ExternalInterface._callIn(add, null, [[1], 2]));
      attempt("callIn throws", function():* { return ExternalInterface._callIn(fail, null, []); });

      ExternalInterface.marshallExceptions = true;
      trace("error as exception", ExternalInterface._toXML(error));
      attempt("exception read", function():* { return ExternalInterface._toAS(<exception>bad</exception>); });
      trace("js error", ExternalInterface._toJS(error));
      trace("script", ExternalInterface._callScript(null, "f", []));
      trace("callIn marshalled", ExternalInterface._callIn(fail, "<invoke name=\"fail\" returntype=\"xml\"><arguments/></invoke>", null));
      trace("callIn marshalled js", ExternalInterface._callIn(fail, null, []));
      ExternalInterface.marshallExceptions = false;
    }

    private static function add(a:*, b:*):* { return a + b; }

    private static function fail():* { throw new Error("callback failed"); }

    // A value's text with its kind, arrays and objects written out (object names sorted).
    private static function shown(value:*):String {
      if (value === null) return "null";
      if (value === undefined) return "undefined";
      if (value is Date) return "Date(" + value.time + ")";
      if (value is Array) {
        var items:Array = [];
        for (var i:int = 0; i < value.length; i++) items.push(shown(value[i]));
        return "[" + items.join(",") + "]";
      }
      if (typeof value == "object") {
        var names:Array = [];
        for (var name:String in value) names.push(name);
        names.sort();
        var fields:Array = [];
        for each (var n:String in names) fields.push(n + ":" + shown(value[n]));
        return "{" + fields.join(",") + "}";
      }
      return typeof value + " " + value;
    }

    private static function attempt(what:String, work:Function):void {
      try {
        trace(what, work());
      } catch (e:Error) {
        // A coercion's message names an object by its address: the id alone is shown then.
        trace(what, e.name, e.errorID, e.errorID == 0 ? e.message : "");
      }
    }
  }
}
