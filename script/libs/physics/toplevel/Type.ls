// The class of an instance, found by its qualified name.
package {
  import lumio.utils.getDefinitionByName;
  import lumio.utils.getQualifiedClassName;

  public class Type {
    public function Type() {}

    // Null for null, numbers, Booleans, plain objects, classes and functions (what has a prototype of
    // its own) and enumerations; the class otherwise, typed vectors' included.
    public static function getClass(o:Object):Class {
      var name:String = getQualifiedClassName(o);
      if (name == "null" || name == "Object" || name == "int" || name == "Number" || name == "Boolean") return null;
      if (o.hasOwnProperty("prototype")) return null;
      // A definition that is no class ends in the null-reference error at the enumeration test.
      var c:Object = getDefinitionByName(name) as Class;
      if (c.__isenum) return null;
      return c as Class;
    }
  }
}
