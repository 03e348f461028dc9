// The script side of the Stage3D tests: listeners that trace what reaches them, and calls whose
// outcome (done, or the error raised) is traced, so the test reads every step back as lines.
package {
  import lumio.display.BitmapData;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.*;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.media.Video;
  import lumio.utils.ByteArray;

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

  public function forget():void {
    made = {};
    stage3D = null;
    context3D = null;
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

  public function place(x:Number, y:Number):void {
    attempt("place " + x + " " + y, function():void {
      stage3D.x = x;
      stage3D.y = y;
    });
    trace("at " + stage3D.x + " " + stage3D.y);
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

  // What the calls made, by the names the test gives them.
  public var made:Object = {};

  // Arguments given as one text: "|"-separated values, where "null", "true", "false" and numbers
  // stand for themselves, "uints:1,2" and "numbers:1,2" are vectors, "bytes:N" and "bigbytes:N" are
  // byte arrays of N bytes (little-endian and big-endian), "hex:0a1b" one of the bytes written in hex,
  // "made:name" is what an earlier call made, "matrix:" a new Matrix3D, "rect:x,y,w,h" a Rectangle,
  // "point:x,y" a Point, "bitmap:w,h" a new transparent BitmapData ("disposedbitmap:w,h" one already
  // disposed), "camera" a Camera made with `new` (of no camera of the player), and anything else is a
  // string.
  public function argumentsOf(list:String):Array {
    var values:Array = [];
    if (list == "") return values;
    for each (var text:String in list.split("|")) {
      var colon:int = text.indexOf(":");
      var kind:String = colon < 0 ? "" : text.substr(0, colon);
      var rest:String = text.substr(colon + 1);
      if (kind == "uints") {
        var uints:Vector.<uint> = new Vector.<uint>();
        if (rest != "") for each (var u:String in rest.split(",")) uints.push(uint(u));
        values.push(uints);
      } else if (kind == "numbers") {
        var numbers:Vector.<Number> = new Vector.<Number>();
        if (rest != "") for each (var n:String in rest.split(",")) numbers.push(Number(n));
        values.push(numbers);
      } else if (kind == "bytes" || kind == "bigbytes") {
        var bytes:ByteArray = new ByteArray();
        bytes.endian = kind == "bytes" ? "littleEndian" : "bigEndian";
        bytes.length = uint(rest);
        values.push(bytes);
      } else if (kind == "hex") {
        var data:ByteArray = new ByteArray();
        for (var at:int = 0; at < rest.length; at += 2) data.writeByte(parseInt(rest.substr(at, 2), 16));
        values.push(data);
      } else if (kind == "matrix") {
        values.push(new Matrix3D());
      } else if (kind == "rect" || kind == "point" || kind == "bitmap" || kind == "disposedbitmap") {
        var f:Array = rest.split(",").map(function(v:String, i:int, a:Array):Number { return Number(v); });
        if (kind == "rect") values.push(new Rectangle(f[0], f[1], f[2], f[3]));
        else if (kind == "point") values.push(new Point(f[0], f[1]));
        else {
          var bitmap:BitmapData = new BitmapData(f[0], f[1], true, 0);
          if (kind == "disposedbitmap") bitmap.dispose();
          values.push(bitmap);
        }
      } else if (kind == "made") {
        values.push(made[rest]);
      } else if (text == "camera") values.push(new Camera());
      else if (text == "null") values.push(null);
      else if (text == "true" || text == "false") values.push(text == "true");
      else if (!isNaN(Number(text))) values.push(Number(text));
      else values.push(text);
    }
    return values;
  }

  // Calls a method of the context; what it answers is kept under `keep` when one is given.
  public function callContext(method:String, list:String, keep:String = null):void {
    callOn(context3D, method, list, keep);
  }

  // Calls a method of what an earlier call made.
  public function callMade(name:String, method:String, list:String):void {
    callOn(made[name], method, list, null);
  }

  public function callOn(target:Object, method:String, list:String, keep:String):void {
    var values:Array = argumentsOf(list);
    attempt(method + "(" + list + ")", function():void {
      var result:* = target[method].apply(target, values);
      if (keep != null) made[keep] = result;
    });
  }

  // Traces the upload outcomes a texture an earlier call made dispatches.
  public function watch(name:String):void {
    made[name].addEventListener("textureReady", function(e:Event):void { trace(name + " " + e.type); });
    made[name].addEventListener("error", function(e:ErrorEvent):void { trace(name + " error " + e.errorID); });
  }

  // Traces the render states a video texture an earlier call made reports.
  public function watchRenderState(name:String):void {
    made[name].addEventListener("renderState", function(e:VideoTextureEvent):void {
      trace(name + " renderState " + e.status + " " + e.colorSpace);
    });
  }

  public function makeVideo(name:String):void {
    made[name] = new Video(48, 32);
  }

  public function read(property:String):void {
    trace(property + " = " + context3D[property]);
  }
}
