// Name/value pairs of a URL-encoded query string: decode reads "name=value&..." (a name given twice
// gets an array of its values), toString writes the pairs back, escaped.
package lumio.net {
  public dynamic class URLVariables {
    private static const kDecodeError:uint = 2101;

    public function URLVariables(source:String = null) {
      if (source != null) decode(source);
    }

    public function decode(source:String):void {
      var pairs:Array = source.split("&");
      for (var i:int = 0; i < pairs.length; i++) {
        var pair:String = pairs[i];
        var equals:int = pair.indexOf("=");
        if (equals < 0) Error.throwError(Error, kDecodeError);
        var name:String = unescape(pair.substring(0, equals).split("+").join(" "));
        var value:String = unescape(pair.substring(equals + 1).split("+").join(" "));
        var old:* = this[name];
        if (old === undefined) {
          this[name] = value;
        } else if (old is Array) {
          old.push(value);
        } else {
          this[name] = [old, value];
        }
      }
    }

    public function toString():String {
      var parts:Array = [];
      for (var name:String in this) {
        var value:* = this[name];
        var values:Array = value is Array ? value : [value];
        for (var i:int = 0; i < values.length; i++) parts.push(escape(name) + "=" + escape(String(values[i])));
      }
      return parts.join("&");
    }
  }
}
