// Dynamic fields by name: reading one without failing, listing an object's own, shallow copies.
package {
  public class Reflect {
    public function Reflect() {}

    // The property `field` of `o` (getters run), or null when reading it throws anything.
    public static function field(o:*, field:String):* {
      try {
        return o[field];
      } catch (ignored:*) {
      }
      return null;
    }

    // The names of `o`'s own enumerable properties, in enumeration order; none for null or undefined.
    public static function fields(o:*):Array {
      var names:Array = [];
      if (o == null) return names;
      for (var name:* in o) {
        if (o.hasOwnProperty(name)) names.push(String(name));
      }
      return names;
    }

    // A new plain object with `o`'s own fields, their values shared.
    public static function copy(o:Object):Object {
      var copied:Object = {};
      var names:Array = fields(o);
      for (var i:int = 0; i < names.length; i++) {
        var name:String = String(names[i]);
        copied[name] = field(o, name);
      }
      return copied;
    }
  }
}
