// The script side of the Stage3D tests: listeners that trace what reaches them, and calls whose
// outcome (done, or the error raised) is traced, so the test reads every step back as lines.
package {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.*;

  public var stage3D:Stage3D;
  // The last context announced; kept after it is disposed.
  public var context3D:Context3D;

  public function attempt(label:String, call:Function):void {
    try {
      call();
      trace(label + ": done");
    } catch (e:Error) {
      trace(label + ": " + e.toString());
    }
  }

  public function adopt(s:Stage3D):void {
    stage3D = s;
  }

  public function listen():void {
    stage3D.addEventListener("context3DCreate", function(e:Event):void {
      context3D = stage3D.context3D;
      trace("context3DCreate " + stage3D.context3D.profile + " " + stage3D.context3D.driverInfo);
    });
    stage3D.addEventListener("error", function(e:ErrorEvent):void {
      trace("error " + e.errorID + " " + e.text);
    });
  }

  // Each request with its arguments, as the test's table names them.
  public function request(mode:String, profile:String):void {
    attempt("request " + mode + " " + profile, function():void { stage3D.requestContext3D(mode, profile); });
  }

  // The profiles as one comma-separated text ("null" a null entry); a null text is a null vector.
  public function requestMatching(list:String):void {
    var profiles:Vector.<String> = null;
    if (list != null) {
      profiles = new Vector.<String>();
      for each (var name:String in list.split(",")) profiles.push(name == "null" ? null : name);
    }
    attempt("matching " + list, function():void { stage3D.requestContext3DMatchingProfiles(profiles); });
  }

  // Calls a method of the context with arguments given as one text: "|"-separated values, where
  // "null", "true", "false" and numbers stand for themselves and anything else is a string.
  public function callContext(method:String, list:String):void {
    var values:Array = [];
    if (list != "") {
      for each (var text:String in list.split("|")) {
        if (text == "null") values.push(null);
        else if (text == "true" || text == "false") values.push(text == "true");
        else if (!isNaN(Number(text))) values.push(Number(text));
        else values.push(text);
      }
    }
    var target:Context3D = context3D;
    attempt(method + "(" + list + ")", function():void { target[method].apply(target, values); });
  }

  public function read(property:String):void {
    trace(property + " = " + context3D[property]);
  }
}
