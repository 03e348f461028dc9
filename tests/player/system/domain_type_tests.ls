// Type tests across application domains: the child movie is built from this same source, so its
// classes have the names of the root's. Loaded into a domain under the system's, its classes are
// others of the same name and fail every test against the root's (and the root's against its own);
// loaded into a child of the root's domain or into the root's own, it runs the root's classes and
// passes. Each test is asked of compiled and interpreted code alike: is, as, instanceof, the
// coercion of a typed store and of a call, a type held in a variable, an interface, a typed Vector.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;

  public class domain_type_tests extends MovieClip {
    private var held:Array = [];

    public function domain_type_tests() {
      loadChild([["sibling", new ApplicationDomain()], ["child", new ApplicationDomain(ApplicationDomain.currentDomain)],
                 ["own", ApplicationDomain.currentDomain]]);
    }

    private function loadChild(loads:Array):void {
      if (loads.length == 0) return;
      var name:String = loads[0][0];
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        var child:Object = loader.content;
        TwinChecks.check("root on " + name + "'s", child.made());
        child.check(name + " on the root's", TwinChecks.make());
        loadChild(loads.slice(1));
      });
      loader.loadBytes(new TypeTestChildBytes(), new LoaderContext(false, loads[0][1]));
    }
  }
}

package {
  import lumio.display.MovieClip;

  // The loaded movie's root: it makes its domain's objects and tests others against its classes.
  public class TypeTestChild extends MovieClip {
    public function made():Array { return TwinChecks.make(); }
    public function check(label:String, objects:Array):void { TwinChecks.check(label, objects); }
  }
}

package {
  public interface TwinShape {
    function name():String;
  }
}

package {
  public class Twin {
    public var id:int = 1;
  }
}

package {
  public class TwinPart extends Twin implements TwinShape {
    public function name():String { return "part"; }
  }
}

package {
  import lumio.utils.getQualifiedClassName;

  public class TwinChecks {
    // A Twin, a TwinPart and a Vector of Twins of the running code's domain.
    public static function make():Array {
      var twins:Vector.<Twin> = new Vector.<Twin>();
      twins.push(new Twin());
      return [new Twin(), new TwinPart(), twins];
    }

    // Tests each object against this domain's classes.
    public static function check(label:String, objects:Array):void {
      var twin:Object = objects[0];
      var part:* = objects[1];
      var twins:Object = objects[2];
      var twinClass:Class = Twin;
      var shapeClass:Class = TwinShape;
      trace(label, "is", twin is Twin, part is Twin, part is TwinPart, part is TwinShape, twins is Vector.<Twin>);
      trace(label, "as", (twin as Twin) != null, (part as TwinPart) != null, (part as TwinShape) != null,
            (twins as Vector.<Twin>) != null);
      trace(label, "instanceof", twin instanceof Twin, part instanceof TwinPart);
      trace(label, "late is", twin is twinClass, part is shapeClass, "late as", (part as twinClass) != null);
      trace(label, "same class", Object(twin).constructor == Twin, getQualifiedClassName(twin));
      attempt(label + " typed store", function():Object { var typed:Twin = twin; return typed.id; });
      attempt(label + " typed argument", function():Object { return idOf(part); });
      attempt(label + " call", function():Object { return Twin(twin).id; });
      attempt(label + " interface call", function():Object { return TwinShape(part).name(); });
      attempt(label + " typed vector", function():Object { var typed:Vector.<Twin> = twins; return typed.length; });
    }

    private static function idOf(value:Twin):int { return value.id; }

    private static function attempt(label:String, body:Function):void {
      try {
        trace(label, body());
      } catch (error:Error) {
        trace(label, error.errorID);
      }
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class TypeTestChildBytes extends ByteArray {}
}
