// Qualified class names of values and classes, and of their base classes.
package lumio.geom {
  public class Point {
    public var x:Number = 0;
  }
}
package lumio.geom {
  public class Point3 extends Point {
    public var z:Number = 0;
  }
}
import lumio.geom.Point;
import lumio.geom.Point3;
import vexcore.*;

class Local {}

trace("primitives", getQualifiedClassName(1), getQualifiedClassName(268435456), getQualifiedClassName(1.5),
      getQualifiedClassName(undefined), getQualifiedClassName(null), getQualifiedClassName("s"),
      getQualifiedClassName(true), getQualifiedClassName(-268435456));
trace("objects", getQualifiedClassName({}), getQualifiedClassName([]), getQualifiedClassName(new Point()),
      getQualifiedClassName(Point), getQualifiedClassName(Object), getQualifiedClassName(new Local()));
trace("vectors", getQualifiedClassName(new Vector.<int>()), getQualifiedClassName(new Vector.<*>()),
      getQualifiedClassName(Vector.<Number>), getQualifiedClassName(Vector));
trace("object vectors", getQualifiedClassName(new Vector.<String>()), getQualifiedClassName(new Vector.<Point>()),
      getQualifiedClassName(Vector.<Vector.<int>>), getQualifiedSuperclassName(new Vector.<Point>()));
trace("superclasses", getQualifiedSuperclassName(new Point()), getQualifiedSuperclassName(new Point3()),
      getQualifiedSuperclassName(Point3), getQualifiedSuperclassName({}), getQualifiedSuperclassName(Object),
      getQualifiedSuperclassName(1));
