// JSON: parsing and serialisation are native; the script half checks the arguments, runs
// the reviver walk and prepares the replacer and the indentation.
package {
  [native(cls="JSONClass", gc="exact", methods="auto", construct="none", create="class")]
  public final class JSON {
    private static const as3ns:Namespace = LS3;

    public function JSON() {}

    private static native function parseCore(text:String):Object;
    private static native function stringifySpecializedToString(value:Object, propertyList:Array, replacer:Function,
                                                                gap:String):String;

    public static function parse(text:String, reviver:Function = null):Object {
      if (text === null) Error.throwError(SyntaxError, 1132);
      var result:Object = parseCore(text);
      if (reviver === null) return result;
      var holder:Object = new Object();
      holder[""] = result;
      return new Walker(reviver).walk(holder, "");
    }

    public static function stringify(value:Object, replacer:* = null, space:* = null):String {
      if (replacer !== null && !(replacer is Function) && !(replacer is Array)) Error.throwError(TypeError, 1131);
      var gap:String = "";
      if (space is String) {
        var text:String = space;
        gap = text.length > 10 ? text.substring(0, 10) : text;
      } else if (space is Number) {
        gap = "          ".substring(0, Math.min(10, Math.floor(space)));
      }
      if (replacer is Function) return stringifySpecializedToString(value, null, replacer, gap);
      if (replacer is Array) return stringifySpecializedToString(value, computePropertyList(replacer), null, gap);
      return stringifySpecializedToString(value, null, null, gap);
    }

    // The names of a replacer array, strings and numbers only, each once, in array order.
    private static function computePropertyList(replacer:Array):Array {
      var result:Array = new Array();
      var seen:Object = new Object();
      for (var i:uint = 0; i < replacer.length; i++) {
        if (!replacer.hasOwnProperty(i)) continue;
        var item:* = replacer[i];
        var name:String = null;
        if (item is String) name = item;
        else if (item is Number) name = String(item);
        if (name !== null && !seen[name]) {
          seen[name] = true;
          result.push(name);
        }
      }
      return result;
    }
  }
}

// The reviver walk of JSON.parse: depth first, children before their holder.
package {
  internal class Walker {
    private var reviver:Function;

    public function Walker(reviver:Function) { this.reviver = reviver; }

    public function walk(holder:Object, key:String):* {
      var value:Object = holder[key];
      if (value is Array) {
        var list:Array = value as Array;
        var length:uint = list.length;
        for (var i:uint = 0; i != length; i++) {
          var element:* = walk(list, String(i));
          if (element === undefined) delete list[i];
          else list[i] = element;
        }
      } else if (value !== null && !(value is Boolean) && !(value is Number) && !(value is String)) {
        for (var name:String in value) {
          if (!value.hasOwnProperty(name)) break;
          var revived:* = walk(value, name);
          if (revived === undefined) delete value[name];
          else value[name] = revived;
        }
      }
      return reviver.call(holder, key, value);
    }
  }
}
