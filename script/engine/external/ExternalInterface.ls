// Calls between content and the container that hosts it, and the two text forms values travel in: the
// XML form of the container's invocations and answers, and the JavaScript source form of calls into the
// page. This device has no container: the class is unavailable and call and addCallback raise Error 2067
// before anything else; the marshalling below is what a container's bridge runs on.
package lumio.external {
  import lumio.system.ApplicationDomain;
  import lumio.system.Capabilities;

  [native(cls="ExternalInterfaceClass", methods="auto")]
  public final class ExternalInterface {
    private static const kNotAvailable:uint = 2067;

    public static var marshallExceptions:Boolean = false;

    public function ExternalInterface() {}

    public static function get available():Boolean {
      return false;
    }

    // The container's name for this player; none without a container.
    public static function get objectID():String {
      return null;
    }

    public static function get activeX():Boolean {
      return false;
    }

    public static function addCallback(functionName:String, closure:Function):void {
      if (!available) Error.throwError(Error, kNotAvailable);
      _initJS();
      var hasNullCallback:Boolean = closure == null;
      var wrapperClosure:Function = function(request:String, args:Array):String {
        return _callIn(closure, request, args);
      };
      _addCallback(functionName, wrapperClosure, hasNullCallback);
    }

    public static function call(functionName:String, ... args):* {
      if (!available) Error.throwError(Error, kNotAvailable);
      _initJS();
      var id:String = activeX ? objectID : null;
      var result:String = _evalJS(_callScript(id, functionName, args));
      if (result == null) {
        result = _callOut("<invoke name=\"" + functionName + "\" returntype=\"xml\">" + _argumentsToXML(args) + "</invoke>");
      }
      if (result == null) return null;
      var oldIgnoreWhitespace:Boolean = XML.ignoreWhitespace;
      if (uint(Capabilities.version.split(/[\ ,]/, 4294967295)[1]) > 9) XML.ignoreWhitespace = false;
      var answer:XML;
      try {
        answer = XML(result);
      } finally {
        XML.ignoreWhitespace = oldIgnoreWhitespace;
      }
      return _toAS(answer);
    }

    // The page-side text of a call: the function's answer in the XML form, or the handler's when it throws.
    public static function _callScript(id:String, functionName:String, args:Array):String {
      var withId:Boolean = id != null && id.length > 0;
      var forms:Array = [];
      for (var i:int = 0; i < args.length; i++) forms.push(_toJS(args[i]));
      var script:String = "try { ";
      if (withId) script += "document.getElementById(\"" + id + "\").SetReturnValue(";
      script += "__lumio__toXML(" + functionName + "(" + forms.join(",") + ")) ";
      if (withId) script += ")";
      script += "; } catch (e) { ";
      var failure:String = marshallExceptions ? "\"<exception>\" + e + \"</exception>\"" : "\"<undefined/>\"";
      script += withId ? "document.getElementById(\"" + id + "\").SetReturnValue(" + failure + ");" : failure + ";";
      return script + " }";
    }

    // Serves a call from the container: the arguments come as an array, or inside the invocation's XML.
    public static function _callIn(closure:Function, request:String, args:Array):String {
      if (args != null) return _toJS(_applyCallback(closure, args));
      var oldIgnoreWhitespace:Boolean = XML.ignoreWhitespace;
      XML.ignoreWhitespace = false;
      var invocation:XML;
      try {
        invocation = XML(request);
      } finally {
        XML.ignoreWhitespace = oldIgnoreWhitespace;
      }
      var result:* = _applyCallback(closure, _argumentsToAS(invocation.arguments));
      return String(invocation.@returntype) == "javascript" ? _toJS(result) : _toXML(result);
    }

    private static function _applyCallback(closure:Function, args:Array):* {
      try {
        return closure.apply(null, args);
      } catch (e:Error) {
        if (!marshallExceptions) throw e;
        return e;
      }
      return undefined;
    }

    public static function _escapeXML(text:String):String {
      return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
          .replace(/'/g, "&apos;");
    }

    private static function _propertyXML(id:String, value:*):String {
      return "<property id=\"" + id + "\">" + _toXML(value) + "</property>";
    }

    public static function _toXML(value:*):String {
      var type:String = typeof value;
      if (type == "string") return "<string>" + _escapeXML(String(value)) + "</string>";
      if (type == "undefined") return "<undefined/>";
      if (type == "number") return "<number>" + value + "</number>";
      if (value == null) return "<null/>";
      if (type == "boolean") return value ? "<true/>" : "<false/>";
      // Functions and XML values carry a length of their own but are not lists: they travel as null.
      if (type != "object") return "<null/>";
      if (value.hasOwnProperty("length")) return _arrayToXML(value);
      if (value is Date) return "<date>" + (value as Date).time + "</date>";
      if (value is Error && marshallExceptions) return "<exception>" + value + "</exception>";
      return _objectToXML(value);
    }

    public static function _arrayToXML(array:Array):String {
      var text:String = "<array>";
      for (var i:int = 0; i < array.length; i++) text += _propertyXML(String(i), array[i]);
      return text + "</array>";
    }

    public static function _argumentsToXML(array:Array):String {
      var text:String = "<arguments>";
      for (var i:int = 0; i < array.length; i++) text += _toXML(array[i]);
      return text + "</arguments>";
    }

    public static function _objectToXML(object:*):String {
      var text:String = "<object>";
      for (var name:String in object) text += _propertyXML(name, object[name]);
      return text + "</object>";
    }

    public static function _toAS(xml:*):* {
      var text:String = String(xml.children());
      switch (String(xml.name())) {
        case "number": return Number(text);
        case "string": return text;
        case "false": return false;
        case "true": return true;
        case "null": return null;
        case "undefined": return undefined;
        case "date": return new Date(Number(text));
        case "object": return _objectToAS(xml);
        case "array": return _arrayToAS(xml);
        case "class": return ApplicationDomain.currentDomain.getDefinition(text);
        case "exception":
          if (marshallExceptions) throw new Error(text);
          return undefined;
      }
      return undefined;
    }

    public static function _arrayToAS(xml:*):Array {
      var array:Array = [];
      for each (var property:XML in xml.children()) array[property.@id] = _toAS(property.children()[0]);
      return array;
    }

    public static function _objectToAS(xml:*):Object {
      var object:Object = {};
      for each (var property:XML in xml.property) object[property.@id] = _toAS(property.children()[0]);
      return object;
    }

    public static function _argumentsToAS(xml:*):Array {
      var array:Array = [];
      for each (var element:XML in xml.children()) array.push(_toAS(element));
      return array;
    }

    public static function _toJS(value:*):String {
      if (value is Error && marshallExceptions) return "throw " + _quotedStringFromError(value);
      if (typeof value == "string") return _quotedStringFromString(String(value));
      if (value === null) return "null";
      if (value is Date) return "new Date (" + (value as Date).time + ")";
      if (typeof value != "object") return String(value);
      if (value is Array) return _arrayToJS(value);
      return _objectToJS(value);
    }

    public static function _arrayToJS(array:Array):String {
      var forms:Array = [];
      for (var i:int = 0; i < array.length; i++) forms.push(_toJS(array[i]));
      return "[" + forms.join(",") + "]";
    }

    public static function _objectToJS(object:*):String {
      var forms:Array = [];
      var names:Array = _getPropNames(object);
      for (var i:int = 0; i < names.length; i++) forms.push(names[i] + ":" + _toJS(object[names[i]]));
      return "({" + forms.join(",") + "})";
    }

    // A JavaScript string literal of the text; for a root movie of version 25 or later quoted as JSON
    // strings are, else with only line feeds, carriage returns, double quotes and backslashes escaped.
    // TypeError 2007 for null.
    public static native function _quotedStringFromString(string:String):String;

    // The error's text, quoted as _quotedStringFromString quotes it. TypeError 2007 for null.
    public static native function _quotedStringFromError(error:Error):String;

    // The names of the object's enumerable properties, in enumeration order.
    public static function _getPropNames(object:*):Array {
      var names:Array = [];
      for (var name:String in object) names.push(name);
      return names;
    }

    // Without a container there is no bridge: nothing is installed, evaluated or called.
    private static function _initJS():void {}

    private static function _evalJS(script:String):String {
      return null;
    }

    private static function _callOut(request:String):String {
      return null;
    }


    // Records the function a container would call by that name, replacing the name's earlier record
    // when the caller may script the content that made it, else SecurityError 2059 and the earlier one
    // stays. TypeError 2007 for a null name.
    public static native function _addCallback(functionName:String, closure:Function, hasNullCallback:Boolean):void;
  }
}
